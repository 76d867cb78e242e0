#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace bravix {

// The text of a value that reads back to itself. Reading can change what is
// written next (the kernel's readers renormalise directions, which moves
// them by an ulp), so the text of the value as read is written again until
// it no longer changes. Where the texts go round in a cycle instead, the
// smallest text of the cycle is taken, whichever text the cycle was entered
// from: a saved record then loads and saves unchanged. Each round is a
// function of the text alone, so the texts reach a cycle; maxRounds bounds
// the reads all the same (a text still wandering then is written as it is).
template <class Read, class Write>
std::string settledText(std::string text, Read read, Write write, int maxRounds)
{
    std::vector<std::string> seen;
    for (int round = 0; round < maxRounds && !text.empty(); ++round) {
        const auto repeat = std::find(seen.begin(), seen.end(), text);
        if (repeat != seen.end())
            return *std::min_element(repeat, seen.end());
        seen.push_back(text);
        std::string again = write(read(text));
        if (again == text)
            return text;
        text = std::move(again);
    }
    return text;
}

} // namespace bravix
