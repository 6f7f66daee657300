/*
 * Dresses up the panel's combo boxes. The symbol list's item texts are replaced with icons painted
 * by the chart's own PaintSymbol, and the texts are kept as accessible text and tooltips.
 * ShowWholeItems widens the open list and keeps the tooltip following the current item.
 */
#include "ui/combo_items.h"

#include <QAbstractItemView>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include "core/chart/settings.h"
#include "render/raster_style.h"

namespace pellmark {

namespace {

constexpr int IconSide = 16;
constexpr double SymbolRadius = 6.0;  // a little above the default symbol size of 11

QIcon SymbolIcon(const QComboBox* box, int item) {
  const qreal ratio = box->devicePixelRatioF();
  // The pixmap is sized in device pixels, so a ratio of 2 gives 32×32, and it is drawn at 16
  // logical pixels.
  QPixmap pixmap(QSize(IconSide, IconSide) * ratio);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor ink = box->palette().color(QPalette::Text);
  QPen pen(ink);
  pen.setWidthF(1.5);
  pen.setJoinStyle(Qt::MiterJoin);
  painter.setPen(pen);
  // Items come in pairs: open, then filled, for each shape in the order of TSymbolShape.
  painter.setBrush(item % 2 ? QBrush(ink) : QBrush(Qt::NoBrush));
  // For example, item 5 becomes shape 2, filled, centred at (8, 8).
  PaintSymbol(painter, static_cast<TSymbolShape>(item / 2), IconSide / 2.0f, IconSide / 2.0f,
              SymbolRadius);
  return QIcon(pixmap);
}

}  // namespace

void ShowSymbolsAsDrawn(QComboBox* box) {
  box->setIconSize(QSize(IconSide, IconSide));
  for (int i = 0; i < box->count(); ++i) {
    // The text is read before it is cleared, so the accessible and tooltip roles keep it.
    const QString glyph = box->itemText(i);
    box->setItemIcon(i, SymbolIcon(box, i));
    box->setItemData(i, glyph, Qt::AccessibleTextRole);
    box->setItemData(i, glyph, Qt::ToolTipRole);
    box->setItemText(i, QString());
  }
}

void ShowWholeItems(QComboBox* box) {
  box->view()->setMinimumWidth(box->view()->sizeHintForColumn(0) + 8);
  const QString hint = box->toolTip();
  // The original hint is captured once, so each update rebuilds the tooltip rather than appending;
  // hint "Shape" with "Circle" current gives "Shape: Circle".
  auto update = [box, hint] {
    const QString current = box->currentText();
    box->setToolTip(hint.isEmpty() ? current : hint + QStringLiteral(": ") + current);
  };
  QObject::connect(box, &QComboBox::currentIndexChanged, box, update);
  // The tooltip is set now so that it matches the current item before any change.
  update();
}

}  // namespace pellmark
