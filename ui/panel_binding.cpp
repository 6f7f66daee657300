/*
 * Moves values between the setting controls and the panel model, driven by SettingTable(). Entry i
 * of the table is paired with widget i of SettingWidgets, so both lists must keep the same order.
 * CapturePanel reads every control into the panel through PutValue, and ShowPanel writes the panel
 * back through GetValue. ShowPanel writes only controls whose shown value differs. ApplyEnabling
 * only sets enabled or visible states from a TPanelEnabling and never touches values.
 */
#include "ui/panel_binding.h"

#include <QCheckBox>
#include <QComboBox>
#include <algorithm>

#include "core/chart/annotations.h"
#include "core/panel/setting_table.h"
#include "ui/form_main.h"

namespace pellmark {

namespace {

// Each Show helper writes its control only when the shown value differs, so a control already
// showing the value is left alone.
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

void CapturePanel(const TForm1& form, TPanel& p) {
  const std::vector<TSettingRow>& table = SettingTable();
  const std::vector<QWidget*>& widgets = form.Controls().SettingWidgets;
  for (size_t i = 0; i < table.size(); ++i) {
    const TSettingRow& row = table[i];
    // The widget is cast by the table row's kind, so a widget of another type at this index breaks
    // the static_casts below.
    QWidget* w = widgets[i];
    switch (row.Kind) {
      case TControlKind::SizeEdit:
      case TControlKind::NumberEdit:
        PutValue(row, p, static_cast<TEditBox*>(w)->text().toStdString());
        break;
      case TControlKind::TextEdit:
        // As --set takes it, so that the window and the command line hold the same text.
        PutValue(row, p, DisplayText(static_cast<TEditBox*>(w)->text().toStdString()));
        break;
      case TControlKind::TextList:
        PutValue(row, p, static_cast<QComboBox*>(w)->currentText().toStdString());
        break;
      case TControlKind::ItemList: {
        const int item = static_cast<QComboBox*>(w)->currentIndex();
        // For table rows tied to a row (Row >= 0), no selection (index -1) is stored as item 0.
        // Other lists keep -1.
        PutValue(row, p, row.Row >= 0 ? std::max(0, item) : item);
        break;
      }
      case TControlKind::Bar:
        PutValue(row, p, static_cast<TTrackBar*>(w)->Value());
        break;
      case TControlKind::Check:
        // A row's hidden mark has no box: the panel model alone keeps it.
        if (auto* box = qobject_cast<QCheckBox*>(w)) PutValue(row, p, box->isChecked());
        break;
      case TControlKind::Colour:
        PutValue(row, p, static_cast<TColorBox*>(w)->Color());
        break;
    }
  }
}

void ShowPanel(TForm1& form, const TPanel& p) {
  const std::vector<TSettingRow>& table = SettingTable();
  const std::vector<QWidget*>& widgets = form.Controls().SettingWidgets;
  for (size_t i = 0; i < table.size(); ++i) {
    const TSettingRow& row = table[i];
    QWidget* w = widgets[i];
    // GetValue must return the variant alternative that matches row.Kind, or std::get throws
    // std::bad_variant_access.
    const TControlValue v = GetValue(row, p);
    switch (row.Kind) {
      case TControlKind::SizeEdit:
      case TControlKind::NumberEdit:
      case TControlKind::TextEdit:
        ShowText(static_cast<TEditBox*>(w), std::get<std::string>(v));
        break;
      case TControlKind::TextList: {
        auto* box = static_cast<QComboBox*>(w);
        const int item = box->findText(Q(std::get<std::string>(v)));
        // Text not found among the list's items leaves the current selection unchanged rather than
        // clearing it.
        if (item >= 0) ShowIndex(box, item);
        break;
      }
      case TControlKind::ItemList:
        ShowIndex(static_cast<QComboBox*>(w), std::get<int>(v));
        break;
      case TControlKind::Bar: {
        auto* bar = static_cast<TTrackBar*>(w);
        // Floats are compared exactly, so any difference, however small, sets the bar.
        if (bar->Value() != std::get<float>(v)) bar->SetValue(std::get<float>(v));
        break;
      }
      case TControlKind::Check:
        if (auto* box = qobject_cast<QCheckBox*>(w)) ShowCheck(box, std::get<bool>(v));
        break;
      case TControlKind::Colour:
        ShowColor(static_cast<TColorBox*>(w), std::get<uint32_t>(v));
        break;
    }
  }
}

void ApplyEnabling(TForm1& form, const TPanelEnabling& e) {
  const TFormControls& f = form.Controls();
  f.tbErrorBarLine->setEnabled(e.ErrorBarLine);
  f.cbBlackErrorBars->setEnabled(e.ErrorBarLine);
  f.ccbGrid->setEnabled(e.GridLine);
  f.tbGridLine->setEnabled(e.GridLine);
  // The column check box and the all-points check box are shown alternately; exactly one of them
  // is visible.
  f.cbShowColumn->setVisible(e.ShowColumnVisible);
  f.cbShowAllPoints->setVisible(!e.ShowColumnVisible);
  f.loColumnLine->setEnabled(e.ColumnLine);
  f.cbBlackColumnLine->setEnabled(e.ColumnLine);
  f.loColumnFill->setVisible(e.ColumnFillRowVisible);
  f.tbFontSize->setEnabled(e.FontSize);
  f.ccbColumnFill->setEnabled(e.ColumnFillColor);
  f.edXTitle->setEnabled(e.XTitle);
  f.cbXAxis->setEnabled(e.XAxis);
  f.cbXScale->setEnabled(e.XAxis);
  // Each subgroup row's check box, bar and colour box share one flag. The subgroup control arrays
  // must hold at least e.Rows.size() entries.
  for (size_t i = 0; i < e.Rows.size(); ++i) {
    f.cbSubgroup[i]->setEnabled(e.Rows[i]);
    f.tbSubgroup[i]->setEnabled(e.Rows[i]);
    f.ccbSubgroup[i]->setEnabled(e.Rows[i]);
  }
}

}  // namespace pellmark
