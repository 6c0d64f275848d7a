#pragma once
// The window of the drill as built: one row for each control, in stacking
// order within each container (the first on top), with its place and size in
// twips, colours, font, caption or text, and how it starts; the tab order and
// the menu bar. Labels are drawn beneath every windowed control of their
// container whatever their row.
#include "forms/controls.h"

#include <string>
#include <vector>

const std::vector<forms::LayoutRow>& layoutRows();
const forms::LayoutRow* layoutRow(const std::string& name);

const char* windowCaption();
constexpr int builtClientWidth = 4680;
constexpr int builtClientHeight = 3195;
constexpr double defaultFontPoints = 8.25;
const char* defaultFontFamily();

// The order in which Tab visits the controls that can take the focus.
const std::vector<std::string>& tabOrderNames();
const std::vector<forms::MenuRow>& menuRows(); // top-level entries, left to right

// All of the above, as the window is built from it.
const forms::Form& sottrazioneForm();

