/*
 * Checks debug printing, error reporting and the tracked allocator through their visible side
 * effects. Stack objects capture the debug text, record message boxes or make allocations fail
 * while they are in scope, and the tests compare what was recorded. The log and the running
 * allocation total outlive a single call, so a test destroys the log or resets the total before it
 * relies on either.
 */
#include "core/CoreDebug.h"
#include "core/CoreAlloc.h"

#include "tests/core/CoreTestSupport.h"

#include <gtest/gtest.h>
#include <string>

TEST(CoreDebug, PrintWritesTheTextLiterallyWithALineEnd)
{
    CCapturedDebugOutput output;
    CoreDebugPrint("50%s%n done", __FILE__, __LINE__, 3);
    EXPECT_EQ(output.m_text, "50%s%n done\n");
}

TEST(CoreDebug, Print2PutsThePlaceFirstAndCutsTo255Characters)
{
    CCapturedDebugOutput output;
    CoreDebugPrint2("x", "y");
    // Print2 builds "y - x" with a line end of its own, and printing adds a second one.
    EXPECT_EQ(output.m_text, "y - x\n\n");

    output.m_text.clear();
    // The 300 characters of the place fill the 255 that are kept, so " - text" and the inner line
    // end fall away and a single line end remains.
    CoreDebugPrint2("text", std::string(300, 'p').c_str());
    EXPECT_EQ(output.m_text, std::string(255, 'p') + "\n");
}

TEST(CoreDebug, ClassErrorsGoToTheLogWhenItExistsElseToABox)
{
    CRecordedMessageBoxes boxes;
    // Starts without a log, so that the report has to take the message box path.
    CoreDestroyLog();
    CoreReportError("Failed to lock.", "CLayer::Error", __FILE__, __LINE__, 0);
    ASSERT_EQ(boxes.m_boxes.size(), 1u);
    EXPECT_EQ(boxes.m_boxes[0].text, "Failed to lock.");
    EXPECT_EQ(boxes.m_boxes[0].caption, "CLayer::Error");

    CoreCreateLog();
    ASSERT_NE(g_pLogBuffer, nullptr);
    CoreReportError("Failed to lock.", "CLayer::Error", __FILE__, __LINE__, 0);
    EXPECT_EQ(boxes.m_boxes.size(), 1u) << "with the log, class errors are silent";
    CoreDestroyLog();
    EXPECT_EQ(g_pLogBuffer, nullptr);
}

TEST(CoreDebug, AFailedLogShowsItsBox)
{
    CRecordedMessageBoxes boxes;
    CoreDestroyLog();
    {
        CAllocationFailure failure(0);
        CoreCreateLog();
    }
    EXPECT_EQ(g_pLogBuffer, nullptr);
    ASSERT_EQ(boxes.m_boxes.size(), 1u);
    EXPECT_EQ(boxes.m_boxes[0].text, "Failed to create log file!");
    EXPECT_EQ(boxes.m_boxes[0].caption, "Log");
}

TEST(CoreAlloc, TrackedPairKeepsARunningTotal)
{
    CCapturedDebugOutput output;
    CoreResetTrackedAllocationTotal();
    void* a = CORE_ALLOC_PTR(CORE_MEM_FIXED, 100);
    auto* b = static_cast<uint8_t*>(CORE_ALLOC_PTR(CORE_MEM_ZEROINIT, 28));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // The OR is zero only if both the first and the last of the 28 bytes were cleared.
    EXPECT_EQ(b[0] | b[27], 0);
    EXPECT_EQ(CoreTrackedAllocationTotal(), 128u);
    EXPECT_EQ(CORE_FREE_PTR(a), nullptr);
    EXPECT_EQ(CoreTrackedAllocationTotal(), 28u);

    // A refused free hands the pointer back, prints one line and leaves the total at 28.
    EXPECT_EQ(CORE_FREE_PTR(a), a) << "a block freed twice is refused";
    int foreign = 0;
    EXPECT_EQ(CORE_FREE_PTR(&foreign), &foreign);
    EXPECT_EQ(output.m_text, "CORE_FREE_PTR: Couldn't deallocate pointer (returned non-NULL).\n"
                             "CORE_FREE_PTR: Couldn't deallocate pointer (returned non-NULL).\n");
    EXPECT_EQ(CoreTrackedAllocationTotal(), 28u);

    output.m_text.clear();
    {
        CAllocationFailure failure(0);
        EXPECT_EQ(CORE_ALLOC_PTR(CORE_MEM_FIXED, 10), nullptr);
    }
    EXPECT_EQ(output.m_text,
              "CORE_ALLOC_PTR: ** ERROR ** 0 Bytes Allocated - 28 Bytes Running Total\n");
    EXPECT_EQ(CORE_FREE_PTR(b), nullptr);
    EXPECT_EQ(CoreTrackedAllocationTotal(), 0u);
}

namespace
{
struct CThing : CCoreAllocated
{
    CThing() { ++constructed; }
    int value = 5;
    static inline int constructed = 0;
};
} // namespace

TEST(CoreAlloc, EngineObjectsYieldNullWhenTheHeapIsExhausted)
{
    {
        CAllocationFailure failure(0);
        // The null result must skip the constructor, which the counter below confirms by staying
        // at 0.
        EXPECT_EQ(new CThing, nullptr);
        EXPECT_EQ(CoreAlloc(16), nullptr);
    }
    EXPECT_EQ(CThing::constructed, 0);
    CThing* thing = new CThing;
    ASSERT_NE(thing, nullptr);
    EXPECT_EQ(thing->value, 5);
    delete thing;
    CoreFree(nullptr);
}
