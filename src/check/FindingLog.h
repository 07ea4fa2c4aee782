// The findings of one check as they are made, kept within a bound: of each kind, only the first
// kMaxFindingsOfOneKind in document order are kept, and one closing finding counts the rest. A document
// can hold a million unknown attributes or failing commands, and a finding for each would cost far more
// memory than the document, while an author reads the first few and fixes them all alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "check/Finding.h"

namespace quintora {

inline constexpr std::size_t kMaxFindingsOfOneKind = 1000;

// A kind of finding is the place in the checker that makes it: one check, whatever names it quotes.
struct FindingKind {
    const char* file = nullptr;
    unsigned line = 0;
};

class FindingLog {
  public:
    explicit FindingLog(std::string file) : file_(std::move(file)) {}

    void add(FindingKind kind, Finding::Severity severity, XmlPosition at, std::string message);

    // The findings in document order (at one position, in the order they were made), each once; each
    // kind that had more than the bound ends with one finding that counts the ones left out. The log is
    // empty afterwards.
    std::vector<Finding> take();

  private:
    struct Entry {
        XmlPosition at;
        std::size_t order = 0;  // when it was made, for the order at one position
        Finding::Severity severity = Finding::Severity::Error;
        std::string message;
    };
    struct Kept {
        std::vector<Entry> entries;
        std::vector<std::uint64_t> leftOut;  // a fingerprint of each left out, so that repeats count once
        int lastLineLeftOut = 0;
    };
    // Keeps the first findings of one kind and fingerprints the rest, once the kind holds twice the bound.
    static void trim(Kept& kept);

    std::string file_;
    std::map<std::pair<const char*, unsigned>, Kept> kinds_;
    std::size_t made_ = 0;
};

}  // namespace quintora
