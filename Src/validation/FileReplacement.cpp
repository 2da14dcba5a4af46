#include "validation/FileReplacement.hpp"

#include <cstdio>
#include <fstream>

namespace Gridmark {

ReplaceOutcome ReplaceFileThrough(const std::string& target, const std::string& pending,
                                  const std::function<bool(std::ostream&)>& write)
{
    bool complete = false;
    {
        std::ofstream out(pending, std::ios::out | std::ios::trunc);
        if (!out.is_open()) return ReplaceOutcome::NotOpened;
        try {
            complete = write(out);
        } catch (...) {
            out.close();
            std::remove(pending.c_str());
            return ReplaceOutcome::Interrupted;
        }
        out.close();
        complete = complete && !out.fail();
    }
    if (!complete) {
        std::remove(pending.c_str());
        return ReplaceOutcome::WriteFailed;
    }
    if (std::rename(pending.c_str(), target.c_str()) != 0) {
        std::remove(pending.c_str());
        return ReplaceOutcome::NotRenamed;
    }
    return ReplaceOutcome::Replaced;
}

}  // namespace Gridmark
