#pragma once
// The heap under its second name; it changes nothing.

#include "Source_Dx11/System/HeapOrgAllocator.h"

namespace Vyxlib {

class CHeapAllocator : public CHeapOrgAllocator {
public:
    using CHeapOrgAllocator::CHeapOrgAllocator;
};

} // namespace Vyxlib
