#pragma once
// What assistive tools are told of a control: its role, and what names it
// where its caption does not say it. The window answers for each control
// (Window::accessibleRole, accessibleName, labelOf, needsName in
// forms/controls.h).
namespace forms {

enum class Role { None, Group, RadioGroup, PushButton, RadioButton, Entry, Label, Image, MenuItem };

// What a screen reader calls a control, where its caption does not say it:
// the label beside it that names it, or a name of its own.
struct NamingRow {
    const char* control;
    const char* label; // nullptr: none
    const char* name;  // nullptr: none
};

} // namespace forms
