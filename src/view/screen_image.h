#pragma once
// The visible 80 x 24 window as a picture, painted as the widget paints it, without
// selection and caret. Needs a QGuiApplication (the offscreen platform will do).
#include <QFont>
#include <QImage>
#include <cstdint>

namespace quill {

class Terminal;

// storedFont: a face name as the settings keep it ("Fixedsys", "細明體", ...) with its
// pixel size. blinkHidden: paint the phase that hides blinking text. paintRatio: device
// pixels per font pixel, in quarter steps, as the widget paints on a screen of that
// ratio. A null image when one that large cannot be allocated.
QImage PaintScreenImage(const Terminal& terminal, const QFont& storedFont, uint8_t rowSpacing, bool blinkHidden,
                        double paintRatio = 1);

// The font a session starts with: the "Fixedsys" design font, 16 pixels.
QFont DefaultSessionFont();

}  // namespace quill
