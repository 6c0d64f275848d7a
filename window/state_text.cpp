/*
 * Turns a window's controls, each text box's screen-reader description, the last speech and the
 * focus into tab-separated lines, with every free text passed through escapedText so tabs or
 * newlines inside a text cannot break the column and line layout.
 */
#include "window/state_text.h"

std::string escapedText(const std::string& s)
{
    std::string out;
    for (char c : s) {
        switch (c) {
        // The backslash itself is escaped so that an escaped tab, written as backslash and t,
        // cannot be mistaken for a real backslash followed by t.
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        default: out += c;
        }
    }
    return out;
}

std::string stateText(const sottrazione& w, const Narration& narration, const std::string& spoken)
{
    std::string out;
    for (const forms::Control* c : w.controls()) {
        if (c->kind() == forms::Kind::Timer || c->kind() == forms::Kind::MenuEntry)
            continue;
        // Clock controls keep their line, but their caption column is left empty.
        const bool clock = c->name() == "ora" || c->name() == "giorno";
        std::string more;
        // Text boxes give their text plus anchor,caret; option buttons give 1 or 0; any other
        // control leaves the last column empty.
        if (const auto* box = forms::as<forms::TextBox>(c))
            more = escapedText(box->Text()) + '\t' + std::to_string(box->anchor()) + ',' + std::to_string(box->caret());
        else if (const auto* option = forms::as<forms::OptionButton>(c))
            more = option->Value() ? "1" : "0";
        out += c->name() + '\t' + (c->Visible() ? '1' : '0') + '\t' + (c->Enabled() ? '1' : '0') + '\t'
               + (clock ? "" : escapedText(c->Caption())) + '\t' + more + '\n';
    }
    // A second pass puts all description lines after every control line.
    for (const forms::Control* c : w.controls())
        if (const auto* box = forms::as<forms::TextBox>(c))
            out += "(described) " + c->name() + '\t' + escapedText(narration.description(*box)) + '\n';
    out += "(spoken)\t" + escapedText(spoken) + '\n';
    // With no focus, the name after the tab is empty.
    out += "(focus)\t" + (w.focus() ? w.focus()->name() : std::string()) + '\n';
    return out;
}
