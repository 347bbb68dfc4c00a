#pragma once
// Cells on whole device pixels at a fractional device pixel ratio. The widget's cell
// stays a whole number of logical pixels (mouse, caret, updates and screen readers work
// in those) and is chosen so that it is also a whole number of device pixels: then every
// cell origin falls on a device pixel and block art joins without seams. That holds for
// ratios in quarter steps (1.25 needs cells in multiples of 4 logical pixels, 1.5 in
// multiples of 2), the steps desktops offer; other ratios are painted at the nearest
// quarter, and the window system scales by what is left.
namespace quill {

// The ratio cells are painted at: the device's, to the nearest quarter, at least 1.
double PaintRatio(double deviceRatio);

// The smallest logical length that holds deviceLength device pixels at paintRatio and
// is itself a whole number of device pixels.
int LogicalCellLength(int deviceLength, double paintRatio);

}  // namespace quill
