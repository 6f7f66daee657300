#include <cstdlib>
#include <exception>
#include <iostream>

#include "app/commands.h"

#ifdef PELLMARK_HAVE_QT
#include <QApplication>
#include <QLabel>

#include "ui/form_main.h"
#include "ui/preferences.h"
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
  SetProductNames();
  QApplication app(argc, argv);
  // The panel is laid out in fixed pixel positions for a compact 12-pixel interface font; the
  // wider default of many Linux desktops would cut captions off.
  QFont font = QApplication::font();
  font.setFamilies({QStringLiteral("Arial"), font.family()});
  font.setPixelSize(12);
  QApplication::setFont(font);
  TForm1 form;
  form.show();
  // `pellmark FILE` opens the window with that file's data, as if pasted.
  if (argc >= 2) {
    try {
      form.OpenDataFile(QString::fromLocal8Bit(argv[1]));
    } catch (const std::exception& e) {
      form.Controls().lbMessage->setText(QString::fromUtf8(e.what()));  // the sample stays
    }
  }
  return app.exec();
#else
  (void)argc;
  (void)argv;
  std::cerr << "pellmark: this build has no window; use `pellmark render` or `pellmark summary`\n";
  return 2;
#endif
}

}  // namespace pellmark
