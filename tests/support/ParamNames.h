#pragma once
// Names for the cases of parameterized tests, made from their values. gtest accepts only letters,
// digits and '_' in a case name, and the name must be the same from run to run (ctest lists tests by
// name), so a value is written out, never its bytes.
#include <sstream>
#include <string>

namespace tt_test {

/// A number as a case name: "-3.3" gives "m3p3", "1e+06" gives "1e06".
inline std::string numberName(double v) {
    std::ostringstream text;
    text << v;
    std::string name;
    for (char c : text.str()) {
        if (c == '-')
            name += 'm';
        else if (c == '.')
            name += 'p';
        else if (c != '+')
            name += c;
    }
    return name;
}

/// Numbers joined by '_': numbersName({10, 20, 30}) gives "10_20_30".
inline std::string numbersName(std::initializer_list<double> values) {
    std::string name;
    for (double v : values) {
        if (!name.empty()) name += '_';
        name += numberName(v);
    }
    return name;
}

}  // namespace tt_test
