#pragma once

#include <QString>

#include <initializer_list>
#include <utility>

// A line of a fixed-column file (K-LK-ST): each text at its column (counted from 1), blanks
// between. Header only: the benchmarks use it as well.
inline QString FixedColumns(std::initializer_list<std::pair<int, QString>> fields)
{
    QString line;
    for (const auto& [column, text] : fields) {
        if (line.size() < column - 1 + text.size())
            line = line.leftJustified(column - 1 + text.size(), u' ');
        line.replace(column - 1, text.size(), text);
    }
    return line;
}
