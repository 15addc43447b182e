#pragma once
// Table cases print as their name: a parameterised test's listing and its failure messages then say
// "GetParam() = PastAGate" instead of a dump of the case's bytes. A test file brings it in with
// `using testing_support::PrintTo;` in the namespace of its case structs.

#include <ostream>
#include <string_view>

namespace testing_support {

template <class Case>
concept NamedCase = requires(const Case& c) {
    std::string_view(c.name);
};
template <class Case>
concept LabelledCase = requires(const Case& c) {
    std::string_view(c.label);
}
&&!NamedCase<Case>;

template <NamedCase Case>
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}
template <LabelledCase Case>
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.label;
}

}  // namespace testing_support
