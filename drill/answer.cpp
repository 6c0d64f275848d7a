// Entry of the answer, units digit first, and the key filter of all three boxes.
#include "window/sottrazione.h"
#include "drill/drill.h"

// A comma or a full stop acts as Backspace; the code left is remembered.
void sottrazione::keyFilter(std::int16_t& key)
{
    if (key == 44)
        key = 8;
    if (key == 46)
        key = 8;
    ultimoTasto = key;
}

void sottrazione::Text1_KeyPress(std::int16_t& key) { keyFilter(key); }
void sottrazione::Text2_KeyPress(std::int16_t& key) { keyFilter(key); }
void sottrazione::Text3_KeyPress(std::int16_t& key) { keyFilter(key); }

void sottrazione::Text3_Change()
{
    ran("Text3_Change");
    if (Text3.Text().empty()) {
        scrivirisultato();
        esegui.setEnabled(false);
        controlla.setEnabled(false);
        messaggio.setCaption(testoOsservazioni);
    }
    if (!isDigit(ultimoTasto)) {
        Text3.setText(""); // runs this handler again, nested, if the box held anything
        scrivirisultato();
        return;
    }
    if (!Text3.Text().empty()) {
        risultato.setCaption(testoOraControlla);
        controlla.setEnabled(true);
        Text2.setEnabled(false);
        Text3.setSelStart(0);
    }
    if (Text3.length() > 5)
        Text3.setEnabled(false);
}

void refuseFullStops(const std::string& copy, const std::function<void()>& refuse)
{
    constexpr int limit = 1;
    const std::u32string characters = forms::utf8Decode(copy);
    const int length = static_cast<int>(characters.size());
    // Until the first refusal nothing else runs, so the copy stays as it is:
    // one pass over it finds the position where the count reaches the limit.
    int stops = 0, pos = 0;
    for (std::size_t i = 0; i < characters.size() && stops < limit; ++i) {
        if (characters[i] == U'.')
            ++stops;
        ++pos;
    }
    if (stops < limit)
        return;
    // The count only grows, so from that position on every one refuses,
    // whatever a nested Change has made of the copy meanwhile.
    for (--pos; pos < length; ++pos)
        refuse();
}

void sottrazione::Text3_Click()
{
    ran("Text3_Click");
    Text2.setEnabled(false);
    Text3.setText("");
    Text3.setFocus();
    if (modoScelta != 1)
        return;
    if (textValue(testoSecondo) == 0) {
        Text2.setText("");
        Text2.setEnabled(true);
        Text3.setEnabled(false);
        Text2.setFocus();
        controlla.setEnabled(false);
        scrivi2addendo();
        risultato.setCaption("");
    }
    refuseFullStops(testoSecondo, [this] {
        Text2.setText("");
        Text3.setText("");
        Text2.setEnabled(true);
        Text3.setEnabled(false);
        Text2.setFocus();
        controlla.setEnabled(false);
        risultato.setCaption("");
        scrivi2addendo();
    });
}
