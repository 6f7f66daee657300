#include <cstdlib>
#include <iostream>

#include "commands.h"

#ifdef PELLMARK_HAVE_QT
#include <QApplication>

#include "form_main.h"
#endif

namespace pellmark {

#ifdef PELLMARK_HAVE_QT
namespace {

bool Set(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0';
}

}  // namespace
#endif

int RunWindow(int argc, char** argv) {
#ifdef PELLMARK_HAVE_QT
  // Without any display Qt would abort with a long plugin message; say it in one line.
  if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY") && !Set("QT_QPA_PLATFORM")) {
    std::cerr << "pellmark: the window needs a display; try `xvfb-run pellmark`, or "
                 "`pellmark render` to write a chart without a window\n";
    return 2;
  }
  QApplication app(argc, argv);
  TForm1 form;
  form.show();
  return app.exec();
#else
  (void)argc;
  (void)argv;
  std::cerr << "pellmark: this build has no window; use `pellmark render` or `pellmark summary`\n";
  return 2;
#endif
}

}  // namespace pellmark
