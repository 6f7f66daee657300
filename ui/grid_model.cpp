/*
 * A table model that keeps only column descriptions and a row count, and fetches each shown cell
 * through the callback given at construction. Cell values are formatted as fixed-point numbers
 * with their column's decimals. Header text, colour, bold font and centring come from the column
 * entries. BeginUpdate and EndUpdate wrap a rebuild of columns and rows, so views see a single
 * reset.
 */
#include "ui/grid_model.h"

#include <QFont>
#include <QLocale>

namespace pellmark {

TGridModel::TGridModel(TGetValue getValue, QObject* parent)
    : QAbstractTableModel(parent), getValue_(std::move(getValue)) {}

void TGridModel::BeginUpdate() { beginResetModel(); }
void TGridModel::EndUpdate() { endResetModel(); }

// A valid parent means a child index, and this flat table has no children, so it gets zero rows.
int TGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int TGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant TGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  // Alignment is answered before the value is fetched, so even empty cells report right alignment.
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole) return {};
  QVariant value;
  getValue_(index.column(), index.row(), value);
  if (!value.isValid()) return {};
  const auto column = static_cast<size_t>(index.column());
  // A column past the described ones falls back to 2 decimals.
  const int decimals = column < columns_.size() ? columns_[column].Decimals : 2;
  QLocale locale;
  // The default locale is used without group separators: 1234.5 with 2 decimals shows as
  // "1234.50", or "1234,50" in a locale with a decimal comma.
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale.toString(value.toDouble(), 'f', decimals);
}

QVariant TGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Row headers keep the base class's numbering, since only columns are described.
  if (orientation == Qt::Vertical)
    return QAbstractTableModel::headerData(section, orientation, role);
  if (section < 0 || static_cast<size_t>(section) >= columns_.size()) return {};
  const TGridColumn& c = columns_[static_cast<size_t>(section)];
  switch (role) {
    case Qt::DisplayRole:
      return c.Header;
    case Qt::ForegroundRole:
      return c.HeaderColor.isValid() ? QVariant(c.HeaderColor) : QVariant();
    case Qt::FontRole:
      if (c.Bold) {
        QFont f;
        f.setBold(true);
        return f;
      }
      return {};
    case Qt::TextAlignmentRole:
      return c.Centred ? QVariant::fromValue(Qt::AlignHCenter | Qt::AlignVCenter) : QVariant();
    default:
      return {};
  }
}

}  // namespace pellmark
