#pragma once
// Small widgets that give the window's controls the behaviour its handlers rely on: a value
// set from code raises the same change event as the user's change, edits confirm a value on
// Enter or when focus leaves, and track bars carry single values on a fixed step.
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSlider>
#include <QToolButton>
#include <QWidget>
#include <cstdint>
#include <string>

#include "core/panel/panel.h"

namespace pellmark {

// Text of the engine (UTF-8) for Qt.
inline QString Q(const std::string& s) { return QString::fromStdString(s); }

// A line edit whose Changed() means "the user confirmed a value": Enter or focus-out with a
// different text, or a text set from code that differs. Typing alone raises nothing, so a
// value passes through no half-typed state.
class TEditBox : public QLineEdit {
  Q_OBJECT
 public:
  explicit TEditBox(QWidget* parent = nullptr);
  // Sets the text, whole whatever its length; raises Changed() when it differs from the
  // current one.
  void SetText(const QString& text);
  // The longest text the user may type. Text written by the program is never cut: a longer
  // one may be shortened by the user, not lengthened.
  void SetTypingLimit(int characters);
  // What the user may reach by typing: the limit, or the length the program last wrote.
  int TypingLength() const;

 signals:
  void Changed();

 private:
  void Confirm();
  QString confirmed_;
  int typingLimit_ = 32767;
  int writtenLength_ = 0;
};

// A horizontal slider over the positions of one track bar of the panel's table: single
// values k * step within min..max, snapped as the panel model snaps them (core/panel/panel.h).
// Screen readers get the value as the status line writes it (points, or percent for the
// gaps), not the slider's position.
// Tracking(): the value changed while the thumb is dragged.
// Changed(): the value changed otherwise (keyboard, wheel, code) or a drag ended on a new value.
class TTrackBar : public QSlider {
  Q_OBJECT
 public:
  explicit TTrackBar(const TTrackBarInfo& info, QWidget* parent = nullptr);
  float Value() const;
  // Snaps to the nearest step within the range.
  void SetValue(double v);
  double Min() const { return info_.Min; }
  double Max() const { return info_.Max; }
  double Step() const { return info_.Step; }
  const TTrackBarInfo& Info() const { return info_; }

 signals:
  void Tracking();
  void Changed();

 private:
  TTrackBarInfo info_;
  int pressedPosition_ = 0;
};

// The list of named colours that a right click on a colour box opens. Picked(): an item was
// chosen; Closed(): the list went away without a choice (Escape, a click elsewhere, focus lost).
// The open list shows at most maxVisibleItems() rows and scrolls, under every style; only the
// left button picks from it.
class TSharedColorList : public QComboBox {
  Q_OBJECT
 public:
  explicit TSharedColorList(QWidget* parent = nullptr);
  void hidePopup() override;

 signals:
  void Picked();
  // Raised only while the list is still shown; a pick hides it first.
  void Closed();
  // A right press while the list is open, on it or beside it: it closes without a pick, and
  // the press belongs to what lies there (another colour box, say). Raised after it closed.
  void RightPressed(QPoint globalPosition);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
};

// A colour swatch that opens a colour picker on a left click. Colours are ARGB.
class TColorBox : public QToolButton {
  Q_OBJECT
 public:
  TColorBox(uint32_t color, bool alpha, QWidget* parent = nullptr);
  uint32_t Color() const { return color_; }
  // Raises Changed() when the colour differs.
  void SetColor(uint32_t color);

 signals:
  void Changed();
  // Every mouse press, before the picker opens; the right button is left to the form.
  void MouseDown(Qt::MouseButton button);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void Pick();
  uint32_t color_;
  bool alpha_;
};

// The one-line status label. Its accessible name is "Status" and its accessible text is the
// message it shows, so that a screen reader (or a test) reads the message by that name. A
// message longer than the line is cut with "…"; its tooltip then holds the whole message, and
// text() and the accessible text always do. A long message never widens the window.
class TStatusLabel : public QLabel {
  Q_OBJECT
 public:
  explicit TStatusLabel(QWidget* parent = nullptr);
  // The message as painted: one line, cut to the width.
  QString ShownText() const;
  // Shows message with the longer text it stands for (one item a line), which the tooltip and
  // the accessible description give while the message is shown.
  void SetMessage(const QString& message, const QString& details);
  // The longer text of the message shown, or the message itself.
  QString Details() const;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QString details_, detailsOf_;  // the longer text, and the message it belongs to
};

// A label that reports double clicks, and takes the keyboard's and assistive tools' way to
// the same: it is in the Tab order, Space or Enter raises DoubleClicked(), and its accessible
// "Toggle" action does too.
class TClickLabel : public QLabel {
  Q_OBJECT
 public:
  explicit TClickLabel(const QString& text, QWidget* parent = nullptr);
 signals:
  void DoubleClicked();

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
};

// A list whose closed box cuts an item text that does not fit with "…" instead of in the
// middle of a word; the accessible value keeps the whole text.
class TComboBox : public QComboBox {
  Q_OBJECT
 public:
  using QComboBox::QComboBox;
  // The current text as the closed box shows it.
  QString ShownText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// The input text that the parser reads: a plain holder, never shown. Setting a new text
// raises ChangeTracking and then Change, the two handlers of the data pipeline.
class TInputHolder : public QObject {
  Q_OBJECT
 public:
  explicit TInputHolder(QObject* parent = nullptr);
  const QString& Text() const { return text_; }
  // Counts the texts set, so that a reader can tell whether it has seen this one.
  uint64_t Revision() const { return revision_; }
  // Sets the text without raising events (the text at start, a restored state).
  void InitText(const QString& text);
  void SetText(const QString& text);

 signals:
  void ChangeTracking();
  void Change();

 private:
  QString text_;
  uint64_t revision_ = 0;
};

// Shows a chart image drawn at devicePixelRatio, scaled down to fit with its aspect ratio kept,
// centred. PictureRect() is where the picture actually is, in widget coordinates.
class TChartImage : public QWidget {
  Q_OBJECT
 public:
  explicit TChartImage(QWidget* parent = nullptr);
  void SetImage(const QImage& image);
  const QImage& Image() const { return image_; }
  QRectF PictureRect() const;

 signals:
  void Clicked(QPoint position);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QImage image_;
};

// A bar that resizes one neighbour by dragging: the neighbour's fixed height (vertical
// resize) or width (horizontal resize) follows the mouse, never below minSize.
class TSplitter : public QWidget {
  Q_OBJECT
 public:
  // targetBefore: the resized neighbour lies above (or left of) the bar.
  TSplitter(Qt::Orientation resize, QWidget* target, int minSize, bool targetBefore,
            QWidget* parent = nullptr);

 signals:
  void MouseUp();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  Qt::Orientation resize_;
  QWidget* target_;
  int minSize_;
  bool targetBefore_;
  bool dragging_ = false;
  QPointF pressPos_;
  int startSize_ = 0;
};

// Stacks its visible rows from the top at their fixed heights and keeps one widget at the
// bottom. Rows may reach into the bottom widget; a hidden row takes no space.
class TStackPanel : public QWidget {
  Q_OBJECT
 public:
  explicit TStackPanel(QWidget* parent = nullptr);
  void AddRow(QWidget* row);
  void SetBottom(QWidget* bottom);
  void Arrange();
  // Bottom of the last visible row, from the panel's top.
  int RowsBottom() const;

 signals:
  void Clicked();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QList<QWidget*> rows_;
  QWidget* bottom_ = nullptr;
};

}  // namespace pellmark
