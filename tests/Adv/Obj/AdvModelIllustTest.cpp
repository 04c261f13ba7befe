// The story's model picture on the sample's picture pack (14341, its slot "adv_bg000") and effect
// layouts: pictures from file 231 on, and any picture asked flat, are handed to the common background
// illustration widget; the others stay the model picture's own.
#include "Adv/Obj/AdvIllust.h"
#include "Ui/ComUi/SwapIllust.h"
#include "tests/support/EngineFiles.h"
#include "tools/sampledata/SampleStory.h"

namespace {

class AdvModelIllust : public EngineFiles {
protected:
    void SetUp() override {
        EngineFiles::SetUp();
        std::vector<sampledata::SampleFileBytes> files;
        for (sampledata::SampleFileBytes& f : sampledata::SampleStoryLayoutFiles()) {
            if (f.id == 14341 || f.id == 9234) {
                files.push_back(std::move(f));
            }
        }
        ASSERT_EQ(files.size(), 2u);
        AddFiles(files);
        LoadFiles();
    }
};

TEST_F(AdvModelIllust, picturesFrom231AndFlatOnesGoToTheCommonWidget) {
    CSwapIllust widget;
    CModelIllust model;
    model.SetSwapIllust(&widget);
    model.SetUpModel(nullptr, nullptr);
    const struct {
        FileId file;
        bool flat;
        FileId handed;
    } rows[] = {{230, false, -1}, {231, false, 231}, {400, false, 400}, {12, true, 12}};
    for (const auto& row : rows) {
        widget.ResetAllAnim();
        model.SetFlat(row.flat);
        model.SetIllust(row.file);
        EXPECT_EQ(model.GetFile(), row.file);
        EXPECT_EQ(widget.GetIllustId(), row.handed) << row.file;
    }
}

} // namespace
