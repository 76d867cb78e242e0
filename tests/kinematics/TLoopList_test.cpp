/*
 * Tests a ring buffer list by its contents and, where the layout matters, by its head slot and
 * capacity. Small fixed cases pin growth, wrapping, which side an insertion moves, refused indices
 * and the restart after Clear. The last test runs long random sequences of operations on the list
 * and on a std::deque in step, and compares the two after each one.
 */
#include "kinematics/TLoopList.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>

namespace artiko {
namespace {

using List = TLoopList<int>;

// Reads in list order through GetAt, so the result does not depend on where the head lies in the
// ring.
std::deque<int> Contents(const List& list)
{
    std::deque<int> out;
    for (uint32_t i = 0; i < list.Count(); ++i)
        out.push_back(list.GetAt(i));
    return out;
}

TEST(LoopList, GrowsByDoublingWhenFull)
{
    List list(8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(list.PushBack(i), 1);
    EXPECT_EQ(list.Capacity(), 8u);
    EXPECT_EQ(list.PushBack(8), 1);
    EXPECT_EQ(list.Capacity(), 16u);
    EXPECT_EQ(Contents(list), (std::deque<int> {0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(LoopList, PushFrontWrapsTheHead)
{
    List list(8);
    list.PushBack(1);
    EXPECT_EQ(list.Head(), 0u);
    list.PushBack(2); // InsertAfter(0) on one element moves the front side
    // The head steps back from slot 0 to the last slot: (0 + 8 - 1) % 8 = 7.
    EXPECT_EQ(list.Head(), 7u);
    list.Clear();
    list.PushFront(5);
    // The first element of an empty list goes to slot 0 even when pushed at the front; only the
    // second one wraps to slot 7.
    EXPECT_EQ(list.Head(), 0u);
    list.PushFront(4);
    EXPECT_EQ(list.Head(), 7u);
    EXPECT_EQ(list.SlotValue(7), 4);
    EXPECT_EQ(Contents(list), (std::deque<int> {4, 5}));
}

TEST(LoopList, InsertMovesTheShorterSide)
{
    List four(8);
    for (int i = 0; i < 4; ++i)
        four.PushBack(i);
    // The head is read here because the pushes above may already have moved it off slot 0.
    const uint32_t head4 = four.Head();
    four.InsertBefore(2, 9); // tie: the back moves
    EXPECT_EQ(four.Head(), head4);
    EXPECT_EQ(Contents(four), (std::deque<int> {0, 1, 9, 2, 3}));

    List five(8);
    for (int i = 0; i < 5; ++i)
        five.PushBack(i);
    const uint32_t head5 = five.Head();
    // Two elements lie before index 2 and three from it onward, so the front is the shorter side.
    // Adding 7 modulo 8 is one step back without going below zero.
    five.InsertBefore(2, 9); // the front moves and the head steps back
    EXPECT_EQ(five.Head(), (head5 + 7) % 8);
    EXPECT_EQ(Contents(five), (std::deque<int> {0, 1, 9, 2, 3, 4}));
}

TEST(LoopList, RefusesIndicesOutOfRange)
{
    List list(4);
    EXPECT_EQ(list.PopBack(), 0);
    EXPECT_EQ(list.PopFront(), 0);
    EXPECT_EQ(list.InsertBefore(1, 5), 0);
    EXPECT_EQ(list.InsertAfter(1, 5), 0);
    list.PushBack(1);
    list.PushBack(2);
    EXPECT_EQ(list.RemoveAt(2), 0);
    EXPECT_EQ(list.SetAt(2, 7), 0);
    // An index equal to the count is refused, so InsertBefore cannot be used to append.
    EXPECT_EQ(list.InsertBefore(2, 7), 0);
    EXPECT_EQ(list.InsertAfter(2, 7), 0);
    EXPECT_EQ(Contents(list), (std::deque<int> {1, 2}));
    // GetAt returns the element and has no status to give, so a bad index throws instead.
    EXPECT_THROW(list.GetAt(2), const char*);
}

TEST(LoopList, ClearRestartsAtSlotZero)
{
    List list(8);
    for (int i = 0; i < 5; ++i)
        list.PushFront(i);
    // The five front pushes have left the head at slot 4, so the checks below would fail if Clear
    // reset only the count.
    list.Clear();
    EXPECT_EQ(list.Count(), 0u);
    list.PushBack(42);
    EXPECT_EQ(list.Head(), 0u);
    EXPECT_EQ(list.SlotValue(0), 42);
}

// Random operations against std::deque at the capacities the system uses
// and at capacities that are not powers of two.
TEST(LoopList, BehavesLikeADeque)
{
    for (uint32_t capacity : {1u, 3u, 8u, 37u, 60u}) {
        std::mt19937 rng(capacity);
        List list(capacity);
        std::deque<int> reference;
        for (int step = 0; step < 4000; ++step) {
            const int value = step;
            const uint32_t n = uint32_t(reference.size());
            // Reaches up to n + 1, so that indices just past the end are drawn too and must be
            // refused.
            const uint32_t index = std::uniform_int_distribution<uint32_t>(0, n + 1)(rng);
            const bool valid = index < n;
            // Up to 80 elements, four of the six cases insert and one removes, so the list grows
            // past each starting capacity. Above 80, cases 6 to 8 join in and removals balance
            // insertions, which keeps the size near there.
            switch (std::uniform_int_distribution<int>(0, reference.size() > 80 ? 8 : 5)(rng)) {
            case 0:
                ASSERT_EQ(list.PushFront(value), 1);
                reference.push_front(value);
                break;
            case 1:
                ASSERT_EQ(list.PushBack(value), 1);
                reference.push_back(value);
                break;
            case 2:
                // The condition groups as (valid || empty list at index 0) ? 1 : 0. An empty list
                // accepts index 0 for both kinds of insertion.
                ASSERT_EQ(list.InsertBefore(index, value), valid || (n == 0 && index == 0) ? 1 : 0);
                if (valid || (n == 0 && index == 0))
                    reference.insert(reference.begin() + index, value);
                break;
            case 3:
                ASSERT_EQ(list.InsertAfter(index, value), valid || (n == 0 && index == 0) ? 1 : 0);
                if (valid)
                    reference.insert(reference.begin() + index + 1, value);
                else if (n == 0 && index == 0)
                    reference.push_back(value);
                break;
            case 4:
                ASSERT_EQ(list.SetAt(index, value), valid ? 1 : 0);
                if (valid)
                    reference[index] = value;
                break;
            case 5:
            case 6:
                ASSERT_EQ(list.RemoveAt(index), valid ? 1 : 0);
                if (valid)
                    reference.erase(reference.begin() + index);
                break;
            case 7:
                ASSERT_EQ(list.PopFront(), n ? 1 : 0);
                if (n)
                    reference.pop_front();
                break;
            default:
                ASSERT_EQ(list.PopBack(), n ? 1 : 0);
                if (n)
                    reference.pop_back();
                break;
            }
            // The capacity also seeds the generator, so the capacity and step printed here are
            // enough to find the failing operation again.
            ASSERT_EQ(Contents(list), reference) << "capacity " << capacity << " step " << step;
            ASSERT_LT(list.Head(), list.Capacity());
        }
    }
}

} // namespace
} // namespace artiko
