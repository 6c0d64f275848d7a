// Numbers set by the child, box by box, guided by the prompts.
#include "window/sottrazione.h"
#include "drill/drill.h"

void sottrazione::sceltamia_Click()
{
    ran("sceltamia_Click");
    pulisco();
    textvuoti(); // the Change handlers act only if the child was already in this mode
    textInabili();
    Text1.setEnabled(true);
    scrivi1addendo();
    modoScelta = 1;
    noframe1();
    risultato.setCaption("");
    Text1.setFocus();
    pulisci.setEnabled(true);
}

void sottrazione::Text1_Change()
{
    ran("Text1_Change");
    if (modoScelta != 1)
        return;
    if (!Text1.Text().empty())
        messGiusto.setCaption("");
    if (!isDigit(ultimoTasto)) {
        Text1.setText(""); // nested: this handler runs again on the empty box
        secondoaddendo.setCaption("");
        scrivi1addendo();
        return;
    }
    if (Text1.length() > 4)
        Text1.setEnabled(false);
    scrivi2addendo();
    primoaddendo.setCaption("");
    Text2.setEnabled(true);
    testoPrimo = Text1.Text();
}

void sottrazione::Text2_Change()
{
    ran("Text2_Change");
    if (modoScelta != 1)
        return;
    Text1.setEnabled(false);
    if (Text2.length() > 4)
        Text2.setEnabled(false);
    if (!isDigit(ultimoTasto)) {
        Text2.setText("");
        scrivi2addendo();
        risultato.setCaption("");
        return;
    }
    if (textValue(Text2.Text()) >= textValue(Text1.Text())) {
        Text2.setText(""); // nested: the empty box is worth 0 and takes the other branch
        scrivi2addendo();
        risultato.setCaption("");
    } else {
        scrivirisultato();
        secondoaddendo.setCaption("");
        Text3.setEnabled(true);
        testoSecondo = Text2.Text();
    }
}

void sottrazione::Text2_Click()
{
    ran("Text2_Click");
    Text1.setEnabled(false);
    Text2.setFocus();
    if (textValue(testoPrimo) == 0) {
        Text1.setText("");
        Text1.setEnabled(true);
        Text2.setEnabled(false);
        Text1.setFocus();
    }
    refuseFullStops(testoPrimo, [this] {
        Text1.setText("");
        Text2.setText("");
        Text1.setEnabled(true);
        Text2.setEnabled(false);
        Text1.setFocus();
        risultato.setCaption("");
        scrivi1addendo();
    });
}
