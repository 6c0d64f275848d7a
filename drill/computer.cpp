// Exercises set by the computer: the child picks a range, two numbers are drawn.
#include "window/sottrazione.h"

#include <algorithm>

void sottrazione::computer_Click()
{
    ran("computer_Click");
    textvuoti(); // the Change handlers run while modoScelta still holds the old mode
    pulisco();
    modoScelta = 0;
    textInabili();
    primoaddendo.setCaption("");
    secondoaddendo.setCaption("");
    Frame1.setVisible(true);
    Option1.setVisible(true);
    Option2.setVisible(true);
    Option3.setVisible(true);
}

void sottrazione::Option1_Click()
{
    ran("Option1_Click");
    limite = 10;
    computerScrive();
}

void sottrazione::Option2_Click()
{
    ran("Option2_Click");
    limite = 20;
    computerScrive();
}

void sottrazione::Option3_Click()
{
    ran("Option3_Click");
    limite = 1000;
    computerScrive();
}

void sottrazione::computerScrive()
{
    messGiusto.setCaption("");
    const double a = wholePart(static_cast<double>(randomUnit()) * limite + 1);
    const double b = wholePart(static_cast<double>(randomUnit()) * limite + 1);
    Text1.setText(digitsText(std::max(a, b)));
    Text2.setText(digitsText(std::min(a, b)));
    Text3.setText("");
    textInabili();
    Text3.setEnabled(true);
    scrivirisultato();
    secondoaddendo.setCaption("");
    Text3.setFocus();
}
