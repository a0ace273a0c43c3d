#pragma once
// Splits the 3x3 part of a transform into a lower-triangular scale-and-shear factor and a rotation.

// rows: the three axis rows, row 0 first (points are row vectors). With L the rows (sx, 0, 0),
// (sy*hxy, sy, 0), (sz*hxz, sz*hyz, sz) and R the rotation with the angles of `rotation`, rows == L x R.
// A reflection is carried by all three scales. A row whose part independent of the rows before it is exactly
// zero, or whose steps give a value that is not finite (NaN or infinite input, overflow), gets scale 0 and
// contributes no shear; every output stays finite. Every other input gets the plain Gram-Schmidt results.
void decomposeMatrix(const float rows[9], float rotation[3], float scale[3], float shear[3]);
