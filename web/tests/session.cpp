// The desktop's side of the browser tests: the same window, built natively,
// takes a session of user's-side steps from standard input and prints what
// every control shows after each one, in the form the browser test reads
// back from the page.
//
// Steps, one a line:   click NAME | type TEXT | ime TEXT | paste TEXT | tab | tick N
//                       | key Left|Right|Home|End|Backspace|Delete [shift] | selectall | copy | cut
// ("type" sends ASCII key by key; "ime" is text an input method commits).
// Output, after each step: one line per control (not the timer, not the menu),
//   NAME <TAB> visible <TAB> enabled <TAB> caption <TAB> text-or-value [<TAB> anchor,caret]
// (a box's selection in characters)
// then what a screen reader is given: each number box's description,
//   (described) NAME <TAB> description
// and what is spoken after the step, its lines joined by ". ",
//   (spoken) <TAB> text
// with \ \t \r \n escaped, then a line "--". The time of day and the date are
// the world's, not the drill's: their captions are left out.
#include "window/narration.h"
#include "window/sottrazione.h"

#include <iostream>
#include <string>

namespace {

std::string escaped(const std::string& s)
{
    std::string out;
    for (char c : s) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        default: out += c;
        }
    }
    return out;
}

void print(const sottrazione& w, Narration& narration)
{
    for (const forms::Control* c : w.controls()) {
        if (c->kind() == forms::Kind::Timer || c->kind() == forms::Kind::MenuEntry)
            continue;
        const bool clock = c->name() == "ora" || c->name() == "giorno";
        std::string more;
        if (const auto* box = forms::as<forms::TextBox>(c))
            more = escaped(box->Text()) + '\t' + std::to_string(box->anchor()) + ',' + std::to_string(box->caret());
        else if (const auto* option = forms::as<forms::OptionButton>(c))
            more = option->Value() ? "1" : "0";
        else
            more = "";
        std::cout << c->name() << '\t' << c->Visible() << '\t' << c->Enabled() << '\t'
                  << (clock ? "" : escaped(c->Caption())) << '\t' << more << '\n';
    }
    for (const forms::Control* c : w.controls())
        if (const auto* box = forms::as<forms::TextBox>(c))
            std::cout << "(described) " << c->name() << '\t' << escaped(narration.description(*box)) << '\n';
    std::cout << "(spoken)\t" << escaped(narration.said()) << '\n';
    std::cout << "--\n";
}

} // namespace

int main()
{
    sottrazione w(Environment::standard());
    Narration narration(w);
    w.load();
    w.show();
    std::string line;
    while (std::getline(std::cin, line)) {
        const auto space = line.find(' ');
        const std::string verb = line.substr(0, space);
        const std::string arg = space == std::string::npos ? "" : line.substr(space + 1);
        if (verb == "click") {
            forms::Control* c = w.find(arg);
            if (!c) {
                std::cerr << "session: no control " << arg << '\n';
                return 2;
            }
            w.click(*c);
        } else if (verb == "type") {
            for (unsigned char ch : arg) // the sessions type ASCII only
                w.type(ch);
        } else if (verb == "ime") {
            w.typeText(arg);
        } else if (verb == "paste") {
            w.paste(arg);
        } else if (verb == "key") {
            const bool shift = arg.size() > 6 && arg.substr(arg.size() - 6) == " shift";
            const std::string key = shift ? arg.substr(0, arg.size() - 6) : arg;
            if (key == "Backspace")
                w.type(8);
            else if (key == "Delete")
                w.deleteForward();
            else
                w.caretKey(key == "Left"    ? forms::CaretKey::Left
                           : key == "Right" ? forms::CaretKey::Right
                           : key == "Home"  ? forms::CaretKey::Home
                                            : forms::CaretKey::End,
                           shift);
        } else if (verb == "selectall") {
            w.selectAll();
        } else if (verb == "copy") {
            // the clipboard only: nothing changes in the window
        } else if (verb == "cut") {
            w.cut();
        } else if (verb == "tab") {
            w.tab(false);
        } else if (verb == "tick") {
            for (int i = std::stoi(arg); i > 0; --i)
                w.tick();
        } else {
            std::cerr << "session: unknown step " << line << '\n';
            return 2;
        }
        print(w, narration);
    }
    return 0;
}
