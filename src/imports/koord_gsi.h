#pragma once

#include "imports/koord_import.h"

#include <QByteArray>

// Leica GSI files as the instruments write them: one block (point) per line, made of words of
// fixed width. A GSI-8 word is 16 characters: the word index (2 digits), four information
// characters, the sign and 8 data characters, then a blank; a GSI-16 line starts with "*" and
// its words carry 16 data characters. The reader takes
//   11  point number (leading zeros dropped),
//   71  point code (remark 1),
//   81, 82, 83  easting, northing and height; the last information character is the unit of
//       the last data digit: 0 millimetres, 6 tenths and 8 hundredths of millimetres,
//       1 thousandths and 7 ten-thousandths of a US survey foot (converted to metres).
// Other words are passed over. A block without a number or without easting and northing (a
// station set-up with words 84 to 86, a bare observation) is left out and named; a block
// without height gets the height "not given".
TKoordReadResult ReadKoordGSI(const QByteArray& bytes, const TPunktCodes& codes);
