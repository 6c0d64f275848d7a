// The desktop's side of the browser tests: the same window, built natively,
// takes a session of user's-side steps from standard input and prints what
// every control shows after each one, in the form the browser test reads
// back from the page.
//
// Steps, one a line:   click NAME | type TEXT | ime TEXT | paste TEXT | tab | tick N
//                       | key Left|Right|Home|End|Backspace|Delete [shift] | selectall | copy | cut
// ("type" sends ASCII key by key; "ime" is text an input method commits).
// Output, after each step: what every control shows (window/state_text.h),
// then a line "--".
#include "window/narration.h"
#include "window/state_text.h"
#include "window/sottrazione.h"

#include <iostream>
#include <string>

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
        std::cout << stateText(w, narration, narration.said()) << "--\n";
    }
    return 0;
}
