#pragma once
// How the layout's colours, fonts and pictures become Qt's.
#include "forms/controls.h"
#include "window/pictures.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPalette>
#include <QString>

#include <cstdint>
#include <string>

class QWidget;

inline QString qs(const std::string& s) { return QString::fromStdString(s); }
// A caption for a widget that takes & for a mnemonic: each ampersand written
// twice, so that it shows as the letter it is.
inline QString asLetters(QString caption) { return caption.replace('&', QStringLiteral("&&")); }

// The font family that draws a family the layout names (nullptr: the form's
// default): the named one where it is installed, else the form's stand-in.
QString familyFor(const forms::Form& form, const char* layoutFamily);
// A control's font at 96 pixels to the inch; the form's default for what a row leaves unset.
QFont fontFor(const forms::Form& form, const forms::Font& font);

// A layout colour, or an invalid colour for the platform's own.
QColor colourOf(std::int32_t c);
// Disabled text of labels and frames: the greyed look, readable on any of
// the layout's backgrounds.
QColor greyedText();

QImage imageOf(const PixelArt& art);

// Every colour role that a widget draws with is set on the widget itself,
// from the application's palette where the layout gives none, so that no
// control takes its colours from the frame it lies in.
void setColours(QWidget* w, QPalette::ColorRole backRole, QColor back, QPalette::ColorRole foreRole, QColor fore);
