#pragma once
// Binds the window's widgets to the panel model through the settings vocabulary: capture
// reads every control into the model, show writes back only the controls whose value differs.
// Writing raises the controls' change events, so callers hold the update lock while they show.
#include "core/panel/panel.h"

namespace pellmark {

class TForm1;

// Every control into panel; the label allowance and the hidden marks, which no control
// shows, stay.
void CapturePanel(const TForm1& form, TPanel& panel);
// Every control whose value differs from panel gets the panel's value.
void ShowPanel(TForm1& form, const TPanel& panel);
// Enables, disables, shows and hides the controls as the read-out says.
void ApplyEnabling(TForm1& form, const TPanelEnabling& enabling);

}  // namespace pellmark
