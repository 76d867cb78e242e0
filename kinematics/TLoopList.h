#pragma once

#include <cstdint>
#include <memory>

#include "kinematics/KinematicsErrors.h"

namespace artiko {

// Double-ended list on a ring buffer that doubles when full. Element i sits
// in slot (head + i) mod capacity. Insertion and removal move the shorter
// side of the ring (the front when 2 * index < count, else the back).
// Results: 1 on success, 0 on failure.
template <typename T>
class TLoopList {
public:
    // A capacity of 0 is taken as 1, so the ring arithmetic stays defined.
    explicit TLoopList(uint32_t initialCapacity)
        : elements(new T[initialCapacity ? initialCapacity : 1]), capacity(initialCapacity ? initialCapacity : 1)
    {
    }
    virtual ~TLoopList() = default;
    TLoopList(const TLoopList&) = delete;
    TLoopList& operator=(const TLoopList&) = delete;

    virtual int PushFront(const T& v) { return InsertBefore(0, v); }

    virtual int PushBack(const T& v)
    {
        if (count == 0)
            return PlaceFirst(v);
        return InsertAfter(count - 1, v);
    }

    virtual int InsertBefore(uint32_t index, const T& v)
    {
        if (count == 0)
            return index == 0 ? PlaceFirst(v) : 0;
        if (index >= count)
            return 0;
        Grow();
        if (2 * uint64_t(index) < count) {
            for (uint32_t i = 0; i < index; ++i)
                elements[Before(Slot(i))] = elements[Slot(i)];
            head = Before(head);
        } else {
            for (uint32_t i = count; i-- > index;)
                elements[After(Slot(i))] = elements[Slot(i)];
        }
        elements[Slot(index)] = v;
        ++count;
        return 1;
    }

    virtual int InsertAfter(uint32_t index, const T& v)
    {
        if (count == 0)
            return index == 0 ? PlaceFirst(v) : 0;
        if (index >= count)
            return 0;
        Grow();
        if (2 * uint64_t(index) < count) {
            for (uint32_t i = 0; i <= index; ++i)
                elements[Before(Slot(i))] = elements[Slot(i)];
            head = Before(head);
        } else {
            for (uint32_t i = count; --i > index;)
                elements[After(Slot(i))] = elements[Slot(i)];
        }
        elements[Slot(index + 1)] = v;
        ++count;
        return 1;
    }

    virtual int PopFront() { return RemoveAt(0); }

    virtual int PopBack()
    {
        if (count == 0)
            return 0;
        return RemoveAt(count - 1);
    }

    virtual int RemoveAt(uint32_t index)
    {
        if (index >= count)
            return 0;
        if (2 * uint64_t(index) < count) {
            for (uint32_t i = index; i-- > 0;)
                elements[After(Slot(i))] = elements[Slot(i)];
            head = After(head);
        } else {
            for (uint32_t i = index + 1; i < count; ++i)
                elements[Before(Slot(i))] = elements[Slot(i)];
        }
        --count;
        return 1;
    }

    virtual void Clear()
    {
        count = 0;
        head = 0;
    }

    virtual int SetAt(uint32_t index, const T& v)
    {
        if (index >= count)
            return 0;
        elements[Slot(index)] = v;
        return 1;
    }

    // Throws "TLoopList index out of range" for index >= Count().
    T GetAt(uint32_t index) const
    {
        if (index >= count)
            throw KinematicsErrors::ListIndex;
        return elements[Slot(index)];
    }

    // Doubles the capacity when the list is full; element i moves to slot
    // head + i of the new array, head stays.
    void Grow()
    {
        if (count < capacity)
            return;
        std::unique_ptr<T[]> grown(new T[2 * uint64_t(capacity)]);
        for (uint32_t i = 0; i < count; ++i)
            grown[head + i] = elements[Slot(i)];
        elements = std::move(grown);
        capacity *= 2;
    }

    uint32_t Count() const { return count; }
    uint32_t Capacity() const { return capacity; }
    uint32_t Head() const { return head; }
    // Raw slot access, to check where the ring keeps an element.
    const T& SlotValue(uint32_t slot) const
    {
        if (slot >= capacity)
            throw KinematicsErrors::ListIndex;
        return elements[slot];
    }

private:
    int PlaceFirst(const T& v)
    {
        head = 0;
        elements[0] = v;
        count = 1;
        return 1;
    }

    uint32_t Slot(uint32_t i) const { return uint32_t((uint64_t(head) + i) % capacity); }
    uint32_t Before(uint32_t slot) const { return slot == 0 ? capacity - 1 : slot - 1; }
    uint32_t After(uint32_t slot) const { return slot + 1 == capacity ? 0 : slot + 1; }

    std::unique_ptr<T[]> elements;
    uint32_t capacity;
    uint32_t count = 0;
    uint32_t head = 0;
};

} // namespace artiko
