// The sort index against a sorted vector: tens of thousands of random
// inserts, removals, position reads, key finds and mark changes, with the
// whole tree compared to the model after every step.
#include "storage/index/SortIndex.h"

#include "support/Collate.h"
#include "support/Number.h"

#include "files.h"

#include <algorithm>
#include <cstring>
#include <random>

namespace {

using SortIndex = BTREE<KLXSortStruct>;

// The model's own order: key by key, numbers by value, texts by the
// collation, each key in its direction; file position and mark never count.
int ModelCompare(const KLXSortStruct& a, const KLXSortStruct& b)
{
    // All four keys are walked even in the one-key cases. There the last three hold what the
    // constructor gave them in both elements, so they tie and key 1 decides.
    for (int k = 0; k < 4; ++k) {
        int order;
        if (a.numeric[k]) {
            long double x = ParseDecimal(a.key[k]), y = ParseDecimal(b.key[k]);
            order = (x > y) - (x < y);
        } else {
            // Only the sign of the collation result is kept, which makes the negation below safe
            // for any int it may return.
            int c = CollateCompare(a.key[k], b.key[k]);
            order = (c > 0) - (c < 0);
        }
        // The direction is read from a alone, so both elements must agree on it, as those from
        // RandomElement do. With 10 against 9 in a descending key, order is 1 and the result -1,
        // so 10 comes first.
        if (order)
            return a.ascending[k] ? order : -order;
    }
    return 0;
}

// With one key these 18 texts are the only keys, so a tree of 3500 elements has long runs of equal
// ones. The literals are split after \xDF and \xC4 because the e or b that follows would be read
// as another hex digit.
const char* const kTexts[] = {"Meier", "meier", "M\xE4ier", "Maier", "M\xFCller", "Mueller", "Stra\xDF" "e",
                              "Strasse", "Abel", "\xC4" "bel", "zebra", "Zebra", "", " ", "10", "9", "a-b", "ab"};
const char* const kNumbers[] = {"-3", "10", "9", " 2.5", "2.50", "abc", "0", "1e3", "Info", "nan", "0x1A", "-0"};
const char* const kDates[] = {"19950201", "-1", "20001231", "19951200", "951224", "0"};
const char* const kLast[] = {"a", "b", "B", "\xE4", ""};

struct ModelCase {
    const char* name;
    int keys;            // 1 or 4
    std::int32_t budget; // bytes of the node cache
    // While growing, 65 steps in 100 insert and 5 remove, a gain of about 0.6 elements a step.
    // Reaching a maxSize of 3500 thus takes about 5830 steps, and fewer would fail the check on
    // the largest size.
    int steps;
    int maxSize;
};

class IndexModel : public IndexFileTest, public ::testing::WithParamInterface<ModelCase> {
protected:
    template <std::size_t N> const char* Pick(const char* const (&pool)[N])
    {
        return pool[std::uniform_int_distribution<std::size_t>(0, N - 1)(rng_)];
    }
    // Gives 0 to n - 1, so n must be at least 1; callers rule out an empty model first or add 1 to
    // its size.
    int Random(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    // Key 1 text ascending; with four keys also key 2 a number descending,
    // key 3 a date ascending and key 4 a text descending.
    KLXSortStruct RandomElement()
    {
        KLXSortStruct e;
        e.SetKey(0, Pick(kTexts));
        if (GetParam().keys == 4) {
            e.SetKey(1, Pick(kNumbers));
            e.numeric[1] = 1;
            e.ascending[1] = 0;
            e.SetKey(2, Pick(kDates));
            e.numeric[2] = 1;
            e.SetKey(3, Pick(kLast));
            e.ascending[3] = 0;
        }
        // A number of its own for each element tells those with equal keys apart, so Same notices
        // when two of them have changed places.
        e.filePos = nextId_++;
        return e;
    }

    // Where the model puts an element: after every one with equal keys.
    std::size_t ModelPlace(const KLXSortStruct& e) const
    {
        // In a model with keys a, b, b, c, a new b gets place 3, behind both others. The search
        // relies on the model being sorted.
        return std::upper_bound(model_.begin(), model_.end(), e,
                                [](const KLXSortStruct& a, const KLXSortStruct& b) { return ModelCompare(a, b) < 0; }) -
               model_.begin();
    }

    static bool Same(const KLXSortStruct& a, const KLXSortStruct& b)
    {
        for (int k = 0; k < 4; ++k)
            if (std::strcmp(a.key[k], b.key[k]) != 0 || a.numeric[k] != b.numeric[k] ||
                a.ascending[k] != b.ascending[k])
                return false;
        return a.filePos == b.filePos && a.selected == b.selected;
    }

    void StepInsert()
    {
        KLXSortStruct e = RandomElement();
        std::int32_t pos = -1;
        // The index must report the place the model works out before its own insertion; pos starts
        // at -1, which no place equals.
        ASSERT_TRUE(index_->Insert(e, pos));
        std::size_t place = ModelPlace(e);
        ASSERT_EQ(pos, std::int32_t(place));
        model_.insert(model_.begin() + place, e);
    }

    void StepRemove()
    {
        if (model_.empty()) {
            ASSERT_FALSE(index_->Remove(-1, nullptr));
            return;
        }
        // One removal in ten passes -1, which stands for the last element.
        bool last = Random(10) == 0;
        std::int32_t pos = last ? -1 : Random(int(model_.size()));
        std::size_t place = last ? model_.size() - 1 : std::size_t(pos);
        KLXSortStruct removed;
        ASSERT_TRUE(index_->Remove(pos, &removed));
        ASSERT_TRUE(Same(removed, model_[place]));
        model_.erase(model_.begin() + place);
    }

    void StepRead()
    {
        // The range includes the position just past the end, where Read must fail. In an empty
        // tree that is position 0, the only one tried.
        std::int32_t pos = Random(int(model_.size()) + 1);
        KLXSortStruct e;
        ASSERT_EQ(index_->Read(pos, e), pos < std::int32_t(model_.size()));
        if (pos < std::int32_t(model_.size())) {
            ASSERT_TRUE(Same(e, model_[pos]));
        }
    }

    // Find meets some element with equal keys: it must be that element of the
    // model, inside the run of equal keys.
    void StepFind()
    {
        // About three keys in four are copied from the model and must be found; a fresh one may be
        // absent. The empty test comes first so that Random is never called with 0.
        KLXSortStruct key = model_.empty() || Random(4) == 0 ? RandomElement() : model_[Random(int(model_.size()))];
        // For keys a, b, b, c and a search for b the run is places 1 and 2, and either is a right
        // answer. An empty run means that Find must miss.
        auto [first, end] = std::equal_range(model_.begin(), model_.end(), key,
                                             [](const KLXSortStruct& a, const KLXSortStruct& b) {
                                                 return ModelCompare(a, b) < 0;
                                             });
        KLXSortStruct found;
        std::int32_t pos = -1;
        bool hit = index_->Find(key, found, pos);
        ASSERT_EQ(hit, first != end);
        if (hit) {
            ASSERT_GE(pos, first - model_.begin());
            ASSERT_LT(pos, end - model_.begin());
            ASSERT_TRUE(Same(found, model_[pos]));
        }
    }

    void StepMark()
    {
        if (model_.empty())
            return;
        std::int32_t pos = Random(int(model_.size()));
        KLXSortStruct e = model_[pos];
        // Only the mark and file position change. The keys stay, so the element keeps its place
        // and the model can be overwritten there without sorting.
        e.selected = !e.selected;
        e.filePos = nextId_++;
        ASSERT_TRUE(index_->Replace(pos, e));
        model_[pos] = e;
    }

    void StepReopen()
    {
        // The Compare that follows each step shows whether all elements outlived the close.
        ASSERT_TRUE(index_->Close());
        ASSERT_TRUE(index_->Open(path_.c_str(), 0));
        ASSERT_TRUE(index_->SetBudget(GetParam().budget));
    }

    // The whole tree in order against the model, and its invariants.
    void Compare()
    {
        ASSERT_EQ(index_->Count(), std::int32_t(model_.size()));
        std::size_t at = 0;
        bool same = true;
        std::string why;
        ASSERT_TRUE(index_->CheckTree(why, [&](const KLXSortStruct& e) {
            // The size test guards the model access when the tree yields too many elements. After
            // a first mismatch same stays false while at goes on counting, so a walk that ends
            // early shows up in the count below.
            same = same && at < model_.size() && Same(e, model_[at]);
            ++at;
        }, false)) << why;  // the model is sorted: matching it is the order check
        ASSERT_TRUE(same);
        ASSERT_EQ(at, model_.size());
        ASSERT_TRUE(index_->CheckReturned());
        ASSERT_FALSE(index_->NeedsRebuild());
    }

    std::mt19937 rng_{20261221};
    std::int32_t nextId_ = 0;
    std::vector<KLXSortStruct> model_;
    std::unique_ptr<SortIndex> index_;
    std::string path_;
};

TEST_P(IndexModel, AgreesWithASortedVector)
{
    const ModelCase& c = GetParam();
    path_ = Path("model.kli");
    // Cleared first, so that the check for no diagnostics at the end covers this run alone.
    ClearIndexDiagnostics();
    index_ = std::make_unique<SortIndex>(path_.c_str(), 2);
    ASSERT_TRUE(index_->IsOpen());
    ASSERT_TRUE(index_->SetBudget(c.budget));
    bool growing = true;
    std::size_t largest = 0;
    for (int step = 0; step < c.steps; ++step) {
        // The direction turns only at maxSize and at empty, so the tree sweeps through the sizes
        // between instead of hovering near one.
        if (model_.size() >= std::size_t(c.maxSize))
            growing = false;
        if (model_.empty())
            growing = true;
        int roll = Random(100);
        // Rolls from here up to 69 remove: 5 in 100 while growing, 55 while shrinking, a loss of
        // about 0.4 elements a step.
        int inserts = growing ? 65 : 15;
        if (roll < inserts)
            StepInsert();
        else if (roll < 70)
            StepRemove();
        else if (roll < 80)
            StepRead();
        else if (roll < 92)
            StepFind();
        else if (roll < 99)
            StepMark();
        else if (step % 7 == 0)
            StepReopen();
        // A failed ASSERT leaves only the step function it stands in, so the loop must look for it
        // and stop before comparing trees that already differ.
        if (HasFatalFailure())
            FAIL() << "at step " << step;
        Compare();
        if (HasFatalFailure())
            FAIL() << "at step " << step;
        largest = std::max(largest, model_.size());
    }
    EXPECT_GE(largest, std::size_t(c.maxSize));
    EXPECT_TRUE(IndexDiagnosticLines().empty());
    if (c.budget < 200000) {
        // Nodes were evicted and read back, as copies or as the file's bytes.
        EXPECT_GT(index_->Stats().misses + index_->Stats().mapped, index_->NodeCount());
    }
    ASSERT_TRUE(index_->Close());
}

INSTANTIATE_TEST_SUITE_P(
    Mixes, IndexModel,
    ::testing::Values(ModelCase{"FourKeysDefaultBudget", 4, 200000, 12000, 3500},
                      ModelCase{"FourKeysTinyBudget", 4, 25000, 6000, 3000},
                      ModelCase{"FourKeysNoBudget", 4, 0, 3000, 1500},
                      ModelCase{"OneKeyDefaultBudget", 1, 200000, 6000, 3500},
                      ModelCase{"OneKeyTinyBudget", 1, 10240, 3000, 1500}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
