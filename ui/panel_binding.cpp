#include "ui/panel_binding.h"

#include <QCheckBox>
#include <QComboBox>
#include <algorithm>

#include "ui/form_main.h"

namespace pellmark {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

void ShowText(TEditBox* edit, const std::string& text) {
  const QString t = Q(text);
  if (edit->text() != t) edit->SetText(t);
}

void ShowCheck(QCheckBox* box, bool checked) {
  if (box->isChecked() != checked) box->setChecked(checked);
}

void ShowColor(TColorBox* box, uint32_t color) {
  if (box->Color() != color) box->SetColor(color);
}

void ShowIndex(QComboBox* box, int index) {
  if (box->currentIndex() != index) box->setCurrentIndex(index);
}

}  // namespace

void CapturePanel(const TForm1& f, TPanel& p) {
  p.Width = f.edWidth->text().toStdString();
  p.Height = f.edHeight->text().toStdString();
  p.LowY = f.edLowY->text().toStdString();
  p.HighY = f.edHighY->text().toStdString();
  p.YStep = f.edYSteps->text().toStdString();
  p.FontName = f.cbFont->currentText().toStdString();
  p.ErrorBarItem = f.cbErrorBar->currentIndex();
  for (size_t b = 0; b < f.Bars.size(); ++b) p.Bars[b] = f.Bars[b]->Value();
  p.AxisColor = f.ccbAxis->Color();
  p.TickColor = f.ccbTick->Color();
  p.GridColor = f.ccbGrid->Color();
  p.ColumnFillColor = f.ccbColumnFill->Color();
  p.DrawGrid = f.cbDrawGrid->isChecked();
  p.ShowColumn = f.cbShowColumn->isChecked();
  p.ShowAllPoints = f.cbShowAllPoints->isChecked();
  p.ShowMidlines = f.cbShowMidlines->isChecked();
  p.FillBackground = f.cbFillBackground->isChecked();
  p.ColumnFill = f.cbColumnFill->isChecked();
  p.SameSize = f.cbSameSize->isChecked();
  p.BlackColumnLine = f.cbBlackColumnLine->isChecked();
  p.BlackErrorBars = f.cbBlackErrorBars->isChecked();
  for (size_t i = 0; i < p.Rows.size(); ++i) {
    TPanelRow& row = p.Rows[i];
    row.SymbolItem = std::max(0, f.cbSubgroup[i]->currentIndex());
    row.Color = f.ccbSubgroup[i]->Color();
    row.Hidden = TForm1::Tag(f.cbSubgroup[i]) != 0;
  }
}

void ShowPanel(TForm1& f, const TPanel& p) {
  ShowText(f.edWidth, p.Width);
  ShowText(f.edHeight, p.Height);
  ShowText(f.edLowY, p.LowY);
  ShowText(f.edHighY, p.HighY);
  ShowText(f.edYSteps, p.YStep);
  const int font = f.cbFont->findText(Q(p.FontName));
  if (font >= 0) ShowIndex(f.cbFont, font);
  ShowIndex(f.cbErrorBar, p.ErrorBarItem);
  for (size_t b = 0; b < f.Bars.size(); ++b)
    if (f.Bars[b]->Value() != p.Bars[b]) f.Bars[b]->SetValue(p.Bars[b]);
  ShowColor(f.ccbAxis, p.AxisColor);
  ShowColor(f.ccbTick, p.TickColor);
  ShowColor(f.ccbGrid, p.GridColor);
  ShowColor(f.ccbColumnFill, p.ColumnFillColor);
  ShowCheck(f.cbDrawGrid, p.DrawGrid);
  ShowCheck(f.cbShowColumn, p.ShowColumn);
  ShowCheck(f.cbShowAllPoints, p.ShowAllPoints);
  ShowCheck(f.cbShowMidlines, p.ShowMidlines);
  ShowCheck(f.cbFillBackground, p.FillBackground);
  ShowCheck(f.cbColumnFill, p.ColumnFill);
  ShowCheck(f.cbSameSize, p.SameSize);
  ShowCheck(f.cbBlackColumnLine, p.BlackColumnLine);
  ShowCheck(f.cbBlackErrorBars, p.BlackErrorBars);
  for (size_t i = 0; i < p.Rows.size(); ++i) {
    const TPanelRow& row = p.Rows[i];
    ShowIndex(f.cbSubgroup[i], row.SymbolItem);
    ShowColor(f.ccbSubgroup[i], row.Color);
    TForm1::SetTag(f.cbSubgroup[i], row.Hidden ? 1 : 0);
  }
}

void ApplyEnabling(TForm1& f, const TPanelEnabling& e) {
  f.tbErrorBarLine->setEnabled(e.ErrorBarLine);
  f.cbBlackErrorBars->setEnabled(e.ErrorBarLine);
  f.ccbGrid->setEnabled(e.GridLine);
  f.tbGridLine->setEnabled(e.GridLine);
  f.cbShowColumn->setVisible(e.ShowColumnVisible);
  f.cbShowAllPoints->setVisible(!e.ShowColumnVisible);
  f.loColumnLine->setEnabled(e.ColumnLine);
  f.cbBlackColumnLine->setEnabled(e.ColumnLine);
  f.loColumnFill->setVisible(e.ColumnFillRowVisible);
  f.tbFontSize->setEnabled(e.FontSize);
  f.ccbColumnFill->setEnabled(e.ColumnFillColor);
  for (size_t i = 0; i < e.Rows.size(); ++i) {
    f.cbSubgroup[i]->setEnabled(e.Rows[i]);
    f.tbSubgroup[i]->setEnabled(e.Rows[i]);
    f.ccbSubgroup[i]->setEnabled(e.Rows[i]);
  }
}

}  // namespace pellmark
