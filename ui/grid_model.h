#pragma once
// The data grid's model: it holds only column headers and a row count; every cell value is
// fetched through a callback into the form.
#include <QAbstractTableModel>
#include <QColor>
#include <QVariant>
#include <functional>
#include <vector>

namespace pellmark {

struct TGridColumn {
  QString Header;
  QColor HeaderColor;  // invalid: the style's colour
  bool Bold = false;
  bool Centred = false;
  int Width = 80;
  int Decimals = 2;
};

class TGridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  // column, row, value (left invalid for an empty cell)
  using TGetValue = std::function<void(int, int, QVariant&)>;

  explicit TGridModel(TGetValue getValue, QObject* parent = nullptr);

  // A rebuild happens between these two; views see one reset.
  void BeginUpdate();
  void EndUpdate();
  void ClearColumns() { columns_.clear(); }
  void AddColumn(const TGridColumn& column) { columns_.push_back(column); }
  void SetRowCount(int rows) { rows_ = rows; }
  const std::vector<TGridColumn>& Columns() const { return columns_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  TGetValue getValue_;
  std::vector<TGridColumn> columns_;
  int rows_ = 0;
};

}  // namespace pellmark
