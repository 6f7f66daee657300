# One INTERFACE target carries the language level, warnings and sanitizer flags;
# every layer links it so that all code is built the same way.
add_library(pellmark_config INTERFACE)
target_compile_features(pellmark_config INTERFACE cxx_std_20)
set(CMAKE_CXX_EXTENSIONS OFF)
target_compile_options(pellmark_config INTERFACE -Wall -Wextra)
if(PELLMARK_WERROR)
  target_compile_options(pellmark_config INTERFACE -Werror)
endif()
if(PELLMARK_SANITIZE)
  target_compile_options(pellmark_config INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(pellmark_config INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all)
endif()
