#include "ui/controls.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QColorDialog>
#include <QEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QTimer>
#include <QToolTip>
#include <QValidator>
#include <algorithm>
#include <cmath>

namespace pellmark {

// ---- TEditBox ----

TEditBox::TEditBox(QWidget* parent) : QLineEdit(parent) {
  connect(this, &QLineEdit::editingFinished, this, &TEditBox::Confirm);
}

void TEditBox::SetText(const QString& text) {
  const bool differs = text != QLineEdit::text();
  writtenLength_ = static_cast<int>(text.size());
  if (differs) setText(text);
  confirmed_ = text;
  if (differs) emit Changed();
}

namespace {

// Refuses a typed text beyond the limit unless it is no longer than the text it replaces, so
// that a longer text written by the program can still be edited down.
class TTypingLimit : public QValidator {
 public:
  explicit TTypingLimit(TEditBox* edit) : QValidator(edit), edit_(edit) {}
  State validate(QString& input, int&) const override {
    return input.size() <= edit_->TypingLength() ? Acceptable : Invalid;
  }

 private:
  TEditBox* edit_;
};

}  // namespace

void TEditBox::SetTypingLimit(int characters) {
  typingLimit_ = characters;
  setValidator(new TTypingLimit(this));
}

int TEditBox::TypingLength() const { return std::max(typingLimit_, writtenLength_); }

void TEditBox::Confirm() {
  if (text() == confirmed_) return;
  confirmed_ = text();
  emit Changed();
}

// ---- TStatusLabel ----

namespace {

class TStatusAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit TStatusAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::StaticText) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return Message();
    if (t == QAccessible::Description) return static_cast<const TStatusLabel*>(widget())->Details();
    return QAccessibleWidget::text(t);
  }
  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }

  // The message as read-only text without a caret or selection.
  void selection(int, int* start, int* end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QString text(int start, int end) const override { return Message().mid(start, end - start); }
  int characterCount() const override { return static_cast<int>(Message().size()); }
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int offset, int* start, int* end) const override {
    *start = *end = offset;
    return {};
  }

 private:
  QString Message() const { return static_cast<const QLabel*>(widget())->text(); }
};

QAccessibleInterface* StatusAccessibleFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("pellmark::TStatusLabel") && object && object->isWidgetType())
    return new TStatusAccessible(static_cast<QWidget*>(object));
  return nullptr;
}

}  // namespace

TStatusLabel::TStatusLabel(QWidget* parent) : QLabel(parent) {
  static const bool installed = [] {
    QAccessible::installFactory(StatusAccessibleFactory);
    return true;
  }();
  (void)installed;
  setAccessibleName(QStringLiteral("Status"));
  setTextFormat(Qt::PlainText);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

namespace {
QString OneLine(QString text) { return text.replace(QLatin1Char('\n'), QLatin1Char(' ')); }
}  // namespace

QString TStatusLabel::ShownText() const {
  return fontMetrics().elidedText(OneLine(text()), Qt::ElideRight, contentsRect().width());
}

void TStatusLabel::SetMessage(const QString& message, const QString& details) {
  detailsOf_ = message;
  details_ = details;
  setText(message);
}

QString TStatusLabel::Details() const {
  return !details_.isEmpty() && text() == detailsOf_ ? details_ : text();
}

bool TStatusLabel::event(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QLabel::event(event);
  // The whole message, only where the line cuts it or where it stands for more.
  if (ShownText() != OneLine(text()) || Details() != text())
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), Details(), this);
  else
    QToolTip::hideText();
  return true;
}

void TStatusLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  style()->drawItemText(&p, contentsRect(), static_cast<int>(alignment()), palette(), isEnabled(),
                        ShownText(), foregroundRole());
}

// ---- TSharedColorList ----

TSharedColorList::TSharedColorList(QWidget* parent) : QComboBox(parent) {
  connect(this, &QComboBox::activated, this, &TSharedColorList::Picked);
  // Styles that open a list over the whole screen ignore maxVisibleItems() unless told to drop
  // it down as a plain list.
  setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
  // The list picks on any button's release, and its frame closes on any release outside:
  // watched before them, only the left button does either. The release of the right click
  // that opened the list therefore leaves it open, and a right click elsewhere picks nothing.
  view()->viewport()->installEventFilter(this);
  view()->parentWidget()->installEventFilter(this);
}

bool TSharedColorList::eventFilter(QObject* watched, QEvent* event) {
  const auto type = event->type();
  const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                     type == QEvent::MouseButtonDblClick;
  if (!mouse || static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
    return QComboBox::eventFilter(watched, event);
  // A right press, on the list or beside it, closes it without a pick; what lies there (another
  // colour box, say) is told after the list has gone. Other buttons do nothing.
  const auto* press = static_cast<QMouseEvent*>(event);
  if (type == QEvent::MouseButtonPress && press->button() == Qt::RightButton) {
    const QPoint at = press->globalPosition().toPoint();
    hidePopup();
    QTimer::singleShot(0, this, [this, at] { emit RightPressed(at); });
  }
  return true;
}

void TSharedColorList::hidePopup() {
  const bool wasOpen = view()->isVisible();
  QComboBox::hidePopup();
  if (!wasOpen) return;
  // A chosen item is reported after the popup hides; look again once that has happened. By
  // then the list may be open again, for another box: that is no exit.
  QTimer::singleShot(0, this, [this] {
    if (isVisible() && !view()->isVisible()) emit Closed();
  });
}

void TSharedColorList::focusOutEvent(QFocusEvent* event) {
  QComboBox::focusOutEvent(event);
  // The open list takes the focus itself; that is no exit.
  if (!view()->isVisible() && isVisible()) emit Closed();
}

// ---- TTrackBar ----

namespace {

// The bar's value in the unit of its status message: percent for the gaps, else points.
class TTrackBarAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit TTrackBarAccessible(TTrackBar* bar) : QAccessibleWidget(bar, QAccessible::Slider) {}

  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }
  QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Value) return QAccessibleWidget::text(t);
    return QLocale().toString(Current(), 'g', 15) +
           (Bar()->Info().Percent ? QStringLiteral("%") : QStringLiteral(" pt"));
  }

  QVariant currentValue() const override { return Current(); }
  void setCurrentValue(const QVariant& value) override {
    Bar()->SetValue(value.toDouble() / Scale());
  }
  QVariant maximumValue() const override { return Shown(Bar()->Max()); }
  QVariant minimumValue() const override { return Shown(Bar()->Min()); }
  QVariant minimumStepSize() const override { return Shown(Bar()->Step()); }

 private:
  TTrackBar* Bar() const { return static_cast<TTrackBar*>(widget()); }
  double Scale() const { return Bar()->Info().Percent ? 100.0 : 1.0; }
  // As the status message writes it, from the position: 0.35 is 35, not 34.9999994.
  double Shown(double v) const { return QString::number(v * Scale(), 'g', 15).toDouble(); }
  double Current() const {
    return Shown(std::clamp(Bar()->value() * Bar()->Step(), Bar()->Min(), Bar()->Max()));
  }
};

// The panel's own accessible faces: the status line, the track bars and the row labels.
QAccessibleInterface* PanelAccessibleFactory(const QString& className, QObject* object);

}  // namespace

TTrackBar::TTrackBar(const TTrackBarInfo& info, QWidget* parent)
    : QSlider(Qt::Horizontal, parent), info_(info) {
  static const bool installed = [] {
    QAccessible::installFactory(PanelAccessibleFactory);
    return true;
  }();
  (void)installed;
  setObjectName(QString::fromStdString(info.Name));
  setRange(BarFirstPosition(info_), BarLastPosition(info_));
  setSingleStep(1);
  setPageStep(std::max(1, (maximum() - minimum()) / 10));
  SetValue(info.Default);
  connect(this, &QSlider::valueChanged, this, [this] {
    if (isSliderDown())
      emit Tracking();
    else
      emit Changed();
  });
  connect(this, &QSlider::sliderPressed, this, [this] { pressedPosition_ = sliderPosition(); });
  connect(this, &QSlider::sliderReleased, this, [this] {
    if (this->value() != pressedPosition_) emit Changed();
  });
}

float TTrackBar::Value() const { return BarValue(info_, value()); }

void TTrackBar::SetValue(double v) { setValue(BarPosition(info_, v)); }

// ---- TColorBox ----

TColorBox::TColorBox(uint32_t color, bool alpha, QWidget* parent)
    : QToolButton(parent), color_(color), alpha_(alpha) {
  connect(this, &QToolButton::clicked, this, &TColorBox::Pick);
}

void TColorBox::SetColor(uint32_t color) {
  if (color == color_) return;
  color_ = color;
  update();
  emit Changed();
}

void TColorBox::mousePressEvent(QMouseEvent* event) {
  emit MouseDown(event->button());
  if (event->button() == Qt::LeftButton) QToolButton::mousePressEvent(event);
}

void TColorBox::paintEvent(QPaintEvent* event) {
  QToolButton::paintEvent(event);
  QPainter p(this);
  const QRect swatch = rect().adjusted(4, 4, -4, -4);
  // A checkerboard under the swatch shows translucent colours as such.
  const int cell = 4;
  for (int y = swatch.top(); y <= swatch.bottom(); y += cell)
    for (int x = swatch.left(); x <= swatch.right(); x += cell)
      p.fillRect(
          QRect(x, y, cell, cell).intersected(swatch),
          ((x - swatch.left()) / cell + (y - swatch.top()) / cell) % 2 ? Qt::lightGray : Qt::white);
  p.fillRect(swatch, QColor::fromRgba(color_));
  p.setPen(palette().color(QPalette::Mid));
  p.drawRect(swatch.adjusted(0, 0, -1, -1));
}

void TColorBox::Pick() {
  QColorDialog::ColorDialogOptions options;
  if (alpha_) options |= QColorDialog::ShowAlphaChannel;
  // The title names what is coloured: the box's accessible name ("Axis line colour"); the
  // tooltip is a hint about right clicks, no title.
  QString title = accessibleName();
  if (title.isEmpty()) title = QStringLiteral("Choose a colour");
  const QColor picked = QColorDialog::getColor(QColor::fromRgba(color_), this, title, options);
  if (!picked.isValid()) return;
  SetColor(alpha_ ? picked.rgba() : (picked.rgb() | 0xFF000000u));
}

// ---- TClickLabel ----

namespace {

// A label with the action "Toggle" besides taking the focus.
class TClickLabelAccessible : public QAccessibleWidget {
 public:
  explicit TClickLabelAccessible(TClickLabel* label)
      : QAccessibleWidget(label, QAccessible::StaticText) {}
  QString text(QAccessible::Text t) const override {
    const QString set = QAccessibleWidget::text(t);
    if (t == QAccessible::Name && set.isEmpty()) return static_cast<QLabel*>(widget())->text();
    return set;
  }
  QStringList actionNames() const override {
    return QAccessibleWidget::actionNames() << toggleAction();
  }
  void doAction(const QString& action) override {
    if (action != toggleAction()) return QAccessibleWidget::doAction(action);
    // Later, not inside the assistive tool's call.
    QMetaObject::invokeMethod(widget(), "DoubleClicked", Qt::QueuedConnection);
  }
  QStringList keyBindingsForAction(const QString& action) const override {
    if (action == toggleAction()) return {QStringLiteral("Space")};
    return QAccessibleWidget::keyBindingsForAction(action);
  }
};

QAccessibleInterface* PanelAccessibleFactory(const QString& className, QObject* object) {
  if (!object || !object->isWidgetType()) return nullptr;
  if (className == QLatin1String("pellmark::TTrackBar"))
    return new TTrackBarAccessible(static_cast<TTrackBar*>(object));
  if (className == QLatin1String("pellmark::TClickLabel"))
    return new TClickLabelAccessible(static_cast<TClickLabel*>(object));
  return nullptr;
}

}  // namespace

TClickLabel::TClickLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
  setFocusPolicy(Qt::StrongFocus);
  static const bool installed = [] {
    QAccessible::installFactory(PanelAccessibleFactory);
    return true;
  }();
  (void)installed;
}

void TClickLabel::mouseDoubleClickEvent(QMouseEvent* event) {
  QLabel::mouseDoubleClickEvent(event);
  emit DoubleClicked();
}

void TClickLabel::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (!event->isAutoRepeat()) emit DoubleClicked();
      event->accept();
      return;
    default:
      QLabel::keyPressEvent(event);
  }
}

void TClickLabel::paintEvent(QPaintEvent* event) {
  QLabel::paintEvent(event);
  if (!hasFocus()) return;
  // A label shows no focus of its own: frame its text, as a check box frames its caption.
  QPainter p(this);
  QStyleOptionFocusRect option;
  option.initFrom(this);
  const QRect textRect =
      fontMetrics().boundingRect(contentsRect(), static_cast<int>(alignment()), text());
  option.rect = textRect.adjusted(-2, -1, 2, 1).intersected(rect());
  option.backgroundColor = palette().color(QPalette::Window);
  style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, this);
}

// ---- TComboBox ----

QString TComboBox::ShownText() const {
  QStyleOptionComboBox option;
  initStyleOption(&option);
  QRect field =
      style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  if (!option.currentIcon.isNull()) field.setLeft(field.left() + option.iconSize.width() + 4);
  // The label is drawn one pixel in from either side of the field.
  return fontMetrics().elidedText(currentText(), Qt::ElideRight, field.width() - 2);
}

void TComboBox::paintEvent(QPaintEvent*) {
  // As QComboBox paints itself, with the text cut where it does not fit.
  QStylePainter painter(this);
  painter.setPen(palette().color(QPalette::Text));
  QStyleOptionComboBox option;
  initStyleOption(&option);
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  option.currentText = ShownText();
  painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

// ---- TInputHolder ----

TInputHolder::TInputHolder(QObject* parent) : QObject(parent) {}

void TInputHolder::InitText(const QString& text) {
  text_ = text;
  ++revision_;
}

void TInputHolder::SetText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  ++revision_;
  emit ChangeTracking();
  emit Change();
}

// ---- TChartImage ----

TChartImage::TChartImage(QWidget* parent) : QWidget(parent) {}

void TChartImage::SetImage(const QImage& image) {
  image_ = image;
  update();
}

QRectF TChartImage::PictureRect() const {
  if (image_.isNull() || width() <= 0 || height() <= 0) return {};
  const double dpr = image_.devicePixelRatio() > 0 ? image_.devicePixelRatio() : 1.0;
  const double w = image_.width() / dpr, h = image_.height() / dpr;
  const double scale = std::min({1.0, width() / w, height() / h});
  const double sw = w * scale, sh = h * scale;
  return {(width() - sw) / 2, (height() - sh) / 2, sw, sh};
}

void TChartImage::paintEvent(QPaintEvent*) {
  if (image_.isNull()) return;
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(PictureRect(), image_);
}

void TChartImage::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    emit Clicked(event->position().toPoint());
}

// ---- TSplitter ----

TSplitter::TSplitter(Qt::Orientation resize, QWidget* target, int minSize, bool targetBefore,
                     QWidget* parent)
    : QWidget(parent),
      resize_(resize),
      target_(target),
      minSize_(minSize),
      targetBefore_(targetBefore) {
  setCursor(resize == Qt::Vertical ? Qt::SizeVerCursor : Qt::SizeHorCursor);
}

void TSplitter::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  dragging_ = true;
  pressPos_ = event->globalPosition();
  startSize_ = resize_ == Qt::Vertical ? target_->height() : target_->width();
}

void TSplitter::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_) return;
  const QPointF delta = event->globalPosition() - pressPos_;
  const double along = resize_ == Qt::Vertical ? delta.y() : delta.x();
  const int size = std::max(
      minSize_, startSize_ + static_cast<int>(std::lround(targetBefore_ ? along : -along)));
  if (resize_ == Qt::Vertical)
    target_->setFixedHeight(size);
  else
    target_->setFixedWidth(size);
}

void TSplitter::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !dragging_) return;
  dragging_ = false;
  emit MouseUp();
}

// ---- TStackPanel ----

TStackPanel::TStackPanel(QWidget* parent) : QWidget(parent) {}

void TStackPanel::AddRow(QWidget* row) {
  row->setParent(this);
  row->installEventFilter(this);
  rows_.append(row);
}

void TStackPanel::SetBottom(QWidget* bottom) {
  bottom->setParent(this);
  bottom_ = bottom;
}

void TStackPanel::Arrange() {
  // As tall as its rows and the bottom widget need: in a scroll area the rest scrolls.
  const int needed = RowsBottom() + (bottom_ ? bottom_->height() : 0);
  if (minimumHeight() != needed) setMinimumHeight(needed);
  int y = 0;
  for (QWidget* row : rows_) {
    if (row->isHidden()) continue;
    const int h = row->height() > 0 ? row->height() : row->minimumHeight();
    row->setGeometry(0, y, width(), h);
    y += h;
  }
  if (bottom_) bottom_->setGeometry(0, height() - bottom_->height(), width(), bottom_->height());
}

int TStackPanel::RowsBottom() const {
  int y = 0;
  for (const QWidget* row : rows_)
    if (!row->isHidden()) y += row->height() > 0 ? row->height() : row->minimumHeight();
  return y;
}

void TStackPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Arrange();
}

bool TStackPanel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) Arrange();
  return QWidget::eventFilter(watched, event);
}

void TStackPanel::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton) emit Clicked();
}

}  // namespace pellmark
