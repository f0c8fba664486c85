#pragma once

#include <QChar>
#include <QColor>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <limits>

// Text, number and date conversions used by every file format and window of the program.
//
// Numbers in files always travel with the point (FloatToStringPoints / StringToFloatPoints);
// numbers shown to the user use the working separators (FloatToString / StringToFloat).
// The working separators are process-wide; at start-up they become the separators of the
// ISYBAU file setting.

// ---- process-wide format settings ------------------------------------------------------

struct TFormatSettings
{
    QChar DecimalSeparator = QLatin1Char('.');
    QChar ThousandSeparator = QLatin1Char(' ');
    QChar DateSeparator = QLatin1Char('.'); // the German date separator, on every platform
};

// The working separators. Not thread-safe: the user-interface thread owns them.
TFormatSettings& FormatSettings();

// Switches the working decimal separator for a scope and restores it afterwards.
class TDecimalSeparatorScope
{
public:
    explicit TDecimalSeparatorScope(QChar separator);
    ~TDecimalSeparatorScope();
    TDecimalSeparatorScope(const TDecimalSeparatorScope&) = delete;
    TDecimalSeparatorScope& operator=(const TDecimalSeparatorScope&) = delete;

private:
    QChar fSaved;
};

// ---- numbers ---------------------------------------------------------------------------

constexpr double FloatZero = 1e-8;

bool EqualsZero(double x);
double FloatRound(int decimals, double x);
// Whether x, rounded to `fraction` decimals, fits an XML decimal of `total` digits (`fraction` of
// them decimals) and stays below `maxExclusive`. A value that is not finite never fits.
bool DecimalFits(double x, int total, int fraction, double maxExclusive = std::numeric_limits<double>::infinity());
QString FloatToString(int decimals, double x);
QString FloatToStringPoints(int decimals, double x);
double StringToFloat(const QString& text, double def);
double StringToFloatPoints(const QString& text, const QString& separator, double def);
double StringToFloatPointsExt(const QString& text, QChar oldSeparator, QChar newSeparator, double def);
int StringToInteger(const QString& text, int def);
QString IntegerToZeroString(qint64 value, int length);
QString FillWithZero(const QString& text, int length);
QString VersionStr(int main, int sub, int release);

// ---- cleaning text ---------------------------------------------------------------------

QString StringToDigitsOnly(const QString& text);
QString MakeValidNumStr(const QString& text);
QString StringToDigits(const QString& text);
QString MakeValidFloatStr(const QString& text);
QString DelChars(const QString& text, QChar c);
QString StripSign(const QString& text, QChar c);
QString DelSpace(const QString& text);
QString ReplaceSigns(const QString& text, QChar c, QChar d);
QString StrTran(const QString& text, const QString& seek, const QString& replacement);
bool SameString(const QString& a, const QString& b);
bool Empty(const QString& text);
QString AllTrim(const QString& text);
QString LeftStr(const QString& text, int n);
QString RightStr(const QString& text, int n);
QString SubStr(const QString& text, int index, int count);
QString RestStr(const QString& text, int index);
QString Replicate(QChar c, int n);
QString Space(int n);
QString MakeValidFileName(const QString& name);

// ---- tokens and key=value texts --------------------------------------------------------

QString Token(QString& text, QChar separator);
QString TokenAt(const QString& text, QChar separator, int index);
void TokenToStrings(QString text, QChar separator, QStringList& list);
int TokenPos(const QString& text, const QString& token, QChar separator);
QStringList TokenToStringList(const QString& text, QChar separator, int minItems);
QStringList CSStoStringList(const QString& text, int minItems);
QString GetIdent(const QString& text);
QString GetValue(const QString& text);

// ---- dates and times -------------------------------------------------------------------

// Days since 30 December 1899 with the time of day as fraction; 0 means "no date".
using TDateTime = double;

TDateTime DateTimeFromQt(const QDateTime& dt);
QDateTime DateTimeToQt(TDateTime t);
TDateTime EncodeDate(int year, int month, int day);
TDateTime Now();

// Two-digit years below DateEpochYear belong to the 2000s (set by InitDateEpoch()).
extern int DateEpochBase;
extern int DateEpochYear;
void InitDateEpoch(int currentYear);

QString DateToString(TDateTime t);
QString DateToStrMySQL2(TDateTime t);
QString TimeToStrSec(TDateTime t);
QString CurrentDayStr();
TDateTime StringToDate(const QString& text);

// ---- colours (24-bit, red in the low byte) ---------------------------------------------

quint32 ColorNumToColor(int n);
quint32 KomplementaerColor(quint32 c);
QColor ColorToQColor(quint32 c);
quint32 QColorToColor(const QColor& c);

// ---- files, paths and identifiers ------------------------------------------------------

QString AppendPath(const QString& path, const QString& name);
QString NormalizeDirectory(const QString& directory);
TDateTime GetFileDate(const QString& file);
bool VelaCopyFile(const QString& source, const QString& target, bool failIfExists, bool logIt, bool report);
QString NewGUID();
QString GetWinUser();
QString GetComputerNetName();
