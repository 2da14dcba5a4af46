#pragma once
// A separator line.

#include "TQ/Item.hpp"

namespace TQ {

class Separator : public Item {
public:
    Separator(const Panel& panel, short item);
    ~Separator() override;
};

}  // namespace TQ
