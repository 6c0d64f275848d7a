#pragma once
// What the window shows, written as text, so that views driven by the same
// input can be compared line for line (the web page's and the Qt program's
// tests). One line per control (not the timer, not the menu):
//   NAME <TAB> visible <TAB> enabled <TAB> caption <TAB> text-or-value [<TAB> anchor,caret]
// (a box's selection in characters); then each number box's description for
// a screen reader,
//   (described) NAME <TAB> description
// what was spoken after the last input, its lines joined by ". ",
//   (spoken) <TAB> text
// and the control that has the focus,
//   (focus) <TAB> NAME
// with \ \t \r \n escaped. The time of day and the date are the world's, not
// the drill's: their captions are left out.
#include "window/narration.h"
#include "window/sottrazione.h"

#include <string>

std::string stateText(const sottrazione& w, const Narration& narration, const std::string& spoken);

// A text with \ \t \r \n written as escapes.
std::string escapedText(const std::string& s);
