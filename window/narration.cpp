#include "window/narration.h"

namespace {

// The minus sign, which speech reads as "minus" (an ASCII hyphen is only a pause).
const std::string minus = "\xE2\x88\x92";

// A line as it is read: runs of blanks as one, no blank at either end, line
// breaks as pauses, " - " with the minus sign.
std::string spoken(const std::string& caption)
{
    std::string out;
    for (char c : caption) {
        if (c == '\r' || c == '\n') {
            if (!out.empty() && out.back() == ' ')
                out.pop_back();
            out += ", ";
            continue;
        }
        if (c == ' ' && (out.empty() || out.back() == ' '))
            continue;
        out += c;
    }
    while (!out.empty() && (out.back() == ' ' || out.back() == ','))
        out.pop_back();
    for (std::size_t at = out.find(" - "); at != std::string::npos; at = out.find(" - ", at + 1))
        out.replace(at + 1, 1, minus);
    return out;
}

} // namespace

Narration::Narration(const sottrazione& w) : w_(w), seen_(now()) {}

Narration::Seen Narration::now() const
{
    Seen s;
    s.modeShown = w_.Frame2.Visible() && !w_.Frame3.Visible();
    s.mode = w_.Frame2.Caption();
    s.right = w_.messGiusto.Caption();
    s.remark = w_.messaggio.Caption();
    s.questions = w_.domande.Caption();
    s.mistakes = w_.errori.Caption();
    s.exercise = w_.modoScelta == 0 ? description(w_.Text3) : std::string();
    s.prompt1 = w_.primoaddendo.Caption();
    s.prompt2 = w_.secondoaddendo.Caption();
    return s;
}

std::vector<std::string> Narration::after()
{
    const Seen was = seen_;
    seen_ = now();
    const Seen& is = seen_;
    std::vector<std::string> lines;
    auto add = [&lines](const std::string& caption) {
        if (std::string line = spoken(caption); !line.empty())
            lines.push_back(line);
    };
    // A language chosen (or changed): the choice of mode that is now there.
    if (is.modeShown && (!was.modeShown || is.mode != was.mode))
        add(w_.Frame2.Caption() + ": " + spoken(w_.sceltamia.Caption()) + ", " + spoken(w_.computer.Caption()));
    // A new exercise set by the computer, as its numbers appear; the answer
    // box that takes the focus is described by it as well, but a reader may
    // miss a focus that arrives with a caret move, never this line.
    if (is.exercise != was.exercise)
        add(is.exercise);
    if (is.right != was.right)
        add(is.right);
    if (is.remark != was.remark
        && (is.remark == w_.testoSbagliata || (!w_.testoRisultatoE.empty() && is.remark.rfind(w_.testoRisultatoE, 0) == 0)))
        add(is.remark);
    if ((is.questions != was.questions || is.mistakes != was.mistakes) && w_.contaDomande > 0)
        add(is.questions + ", " + is.mistakes);
    // In child mode a prompt beside a number box: where to type next, and the
    // prompt that comes back when a number is refused.
    if (is.prompt1 != was.prompt1)
        add(is.prompt1);
    if (is.prompt2 != was.prompt2)
        add(is.prompt2);
    return lines;
}

std::string Narration::description(const forms::TextBox& box) const
{
    const std::string first = spoken(w_.Text1.Text()), second = spoken(w_.Text2.Text());
    if (&box != &w_.Text3 || first.empty() || second.empty())
        return {};
    return first + " " + minus + " " + second;
}

std::string Narration::clock() const
{
    std::string line;
    for (const forms::Label* l : {&w_.giorno, &w_.ora, &w_.oraggiornata})
        if (l->Visible())
            if (std::string part = spoken(l->Caption()); !part.empty())
                line += (line.empty() ? "" : ", ") + part;
    return line;
}

std::string Narration::said()
{
    std::string said;
    for (const std::string& line : after())
        said += (said.empty() ? "" : ". ") + line;
    return said;
}
