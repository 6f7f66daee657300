# One INTERFACE target carries the language level, warnings, defines and sanitizer flags;
# every layer links it so that all code is built the same way. Project headers are included
# by their path from the repository root ("core/chart/settings.h"), so that no system header of the
# same name can stand in for one.
add_library(pellmark_config INTERFACE)
target_compile_features(pellmark_config INTERFACE cxx_std_20)
set(CMAKE_CXX_EXTENSIONS OFF)
target_include_directories(pellmark_config INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_options(pellmark_config INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast
  -Woverloaded-virtual -Wnon-virtual-dtor)
# A connect() whose slot would narrow the signal's argument is a compile error.
target_compile_definitions(pellmark_config INTERFACE QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)
if(PELLMARK_WERROR)
  target_compile_options(pellmark_config INTERFACE -Werror)
endif()
if(PELLMARK_SANITIZE)
  target_compile_options(pellmark_config INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(pellmark_config INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all)
endif()
if(PELLMARK_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "PELLMARK_FUZZ needs clang (CXX=clang++)")
  endif()
  # Coverage for the fuzzer in every library; the fuzz targets link the fuzzer's main.
  target_compile_options(pellmark_config INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(pellmark_config INTERFACE -fsanitize=address,undefined)
endif()
