#include "check/FindingLog.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <string_view>
#include <tuple>

namespace quintora {

namespace {

// FNV-1a over the position and the text, 64 bits on every platform: at a million findings left out, two
// different ones share a fingerprint with a chance of about one in thirty million.
std::uint64_t fingerprint(XmlPosition at, std::string_view message) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    const auto mix = [&hash](unsigned char byte) {
        hash ^= byte;
        hash *= 0x100000001b3u;
    };
    for (const int number : {at.line, at.column}) {
        for (int shift = 0; shift < 32; shift += 8) mix(static_cast<unsigned char>(number >> shift));
    }
    for (const char c : message) mix(static_cast<unsigned char>(c));
    return hash;
}

bool earlier(const XmlPosition& a, const XmlPosition& b) {
    return std::tie(a.line, a.column) < std::tie(b.line, b.column);
}

bool samePlace(const XmlPosition& a, const XmlPosition& b) {
    return a.line == b.line && a.column == b.column;
}

}  // namespace

void FindingLog::add(FindingKind kind, Finding::Severity severity, XmlPosition at, std::string message) {
    Kept& kept = kinds_[{kind.file, kind.line}];
    kept.entries.push_back(Entry{at, made_++, severity, std::move(message)});
    if (kept.entries.size() >= 2 * kMaxFindingsOfOneKind) trim(kept);
}

void FindingLog::trim(Kept& kept) {
    std::vector<Entry>& entries = kept.entries;
    // The same finding made twice (the same text at the same place) counts once: the first is kept.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return std::tie(a.at.line, a.at.column, a.message, a.order) <
               std::tie(b.at.line, b.at.column, b.message, b.order);
    });
    entries.erase(std::unique(entries.begin(), entries.end(),
                              [](const Entry& a, const Entry& b) {
                                  return samePlace(a.at, b.at) && a.message == b.message;
                              }),
                  entries.end());
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return earlier(a.at, b.at) || (samePlace(a.at, b.at) && a.order < b.order);
    });
    if (entries.size() <= kMaxFindingsOfOneKind) return;
    for (auto it = entries.begin() + kMaxFindingsOfOneKind; it != entries.end(); ++it) {
        kept.leftOut.push_back(fingerprint(it->at, it->message));
        kept.lastLineLeftOut = std::max(kept.lastLineLeftOut, it->at.line);
    }
    entries.erase(entries.begin() + kMaxFindingsOfOneKind, entries.end());
}

std::vector<Finding> FindingLog::take() {
    struct Placed {
        Entry entry;
        std::size_t more = 0;  // a closing finding: how many of its kind were left out
    };
    std::vector<Placed> placed;
    for (auto& [where, kept] : kinds_) {
        trim(kept);
        for (Entry& entry : kept.entries) placed.push_back(Placed{std::move(entry), 0});
        std::vector<std::uint64_t>& leftOut = kept.leftOut;
        if (leftOut.empty()) continue;
        // A finding left out twice was made twice; it is counted once, as the kept ones are.
        std::sort(leftOut.begin(), leftOut.end());
        const auto count =
            static_cast<std::size_t>(std::unique(leftOut.begin(), leftOut.end()) - leftOut.begin());
        const Entry& last = placed.back().entry;
        const std::string severity = last.severity == Finding::Severity::Error ? "error" : "warning";
        std::string message = "... and " + std::to_string(count) + " more " + severity +
                              (count == 1 ? "" : "s") + " like this one, the last on line " +
                              std::to_string(kept.lastLineLeftOut) + " (the checker lists the first " +
                              std::to_string(kMaxFindingsOfOneKind) + " of each kind)";
        placed.push_back(Placed{Entry{last.at, last.order, last.severity, std::move(message)}, count});
    }
    kinds_.clear();
    made_ = 0;

    // Document order; at one position, the order in which the findings were made, each kind's closing
    // count right after its last finding.
    std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        if (!samePlace(a.entry.at, b.entry.at)) return earlier(a.entry.at, b.entry.at);
        return std::tie(a.entry.order, a.more) < std::tie(b.entry.order, b.more);
    });
    std::vector<Finding> findings;
    findings.reserve(placed.size());
    std::set<std::tuple<int, int, std::string_view>> seen;  // views into `placed`, which stays as it is
    for (Placed& one : placed) {
        if (!seen.emplace(one.entry.at.line, one.entry.at.column, one.entry.message).second) continue;
        findings.push_back(Finding{file_, one.entry.at, one.entry.severity, one.entry.message, one.more});
    }
    return findings;
}

}  // namespace quintora
