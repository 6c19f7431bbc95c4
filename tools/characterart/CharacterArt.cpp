/*
 * Draws each pose of the character once as a layer and lays that layer over the backdrop of every
 * set. BuildCharacterArt runs the steps in order: backdrops, idle files, clips, clip list, contact
 * sheets. The idle and clip steps also gather pictures by set in one CCharacterSheetFrames, so the
 * sheets must come after both.
 */
#include "tools/characterart/CharacterArt.h"

#include "tools/boardart/ArtCanvas.h"
#include "tools/boardart/ArtFile.h"
#include "tools/boardart/ArtFonts.h"
#include "tools/characterart/CharacterMotions.h"
#include "tools/characterart/CharacterPicture.h"
#include "tools/characterart/CharacterSheets.h"
#include "tools/moviemaker/MovieWriter.h"
#include "tools/soundsynth/SynthFiles.h"

#include <filesystem>
#include <future>
#include <memory>

namespace
{
// An opaque picture as a graphic of the 24-bit kind the character's layer has.
std::unique_ptr<CCoreGraphic> IdleGraphic(const CCharacterPixels& pixels)
{
    CArtCanvas canvas(CHARACTER_IDLE_WIDTH, CHARACTER_IDLE_HEIGHT);
    uint32_t* to = canvas.Pixels();
    for (int32_t y = 0; y < CHARACTER_IDLE_HEIGHT; ++y)
        for (int32_t x = 0; x < CHARACTER_IDLE_WIDTH; ++x)
            to[size_t(y) * canvas.Stride() + x] =
                0xFF000000u | pixels[size_t(y) * CHARACTER_IDLE_WIDTH + x];
    // The pixels were written directly and not drawn through cairo, so the canvas is told before
    // the graphic is taken from it.
    canvas.Changed();
    return canvas.Graphic(CHARACTER_IDLE_X, CHARACTER_IDLE_Y, "24");
}

// The files of all sets stay open together because the frame is the outer loop: a pose is drawn
// once and added to each file before the next pose. The files get the crop, the sheets the whole
// picture.
void WriteIdleFiles(const CCharacterBook& book, CArtFonts& fonts,
                    const std::vector<CCharacterPixels>& backdrops, const std::string& folder,
                    CCharacterSheetFrames& sheets)
{
    const int32_t frames = book.Figure().idleFrames;
    std::vector<std::unique_ptr<CArtFile>> files;
    for (int32_t set = 0; set < CHARACTER_SETS; ++set)
        files.push_back(
            std::make_unique<CArtFile>(folder + "/Graphics/" + CharacterIdleFile(set), frames));
    for (int32_t frame = 0; frame < frames; ++frame)
    {
        const CCharacterLayer layer(book, fonts, CharacterIdlePose(frame, frames));
        for (int32_t set = 0; set < CHARACTER_SETS; ++set)
        {
            const CCharacterPixels picture = layer.Over(backdrops[size_t(set)]);
            files[size_t(set)]->Add(*IdleGraphic(CharacterIdleCrop(picture)));
            sheets.idle[size_t(set)].push_back(picture);
        }
    }
    for (const auto& file : files)
        file->Close();
}

// Draws every pose to a layer on the calling thread first; then one task per set lays these shared
// layers over its own backdrop and packs the movie. It returns only when all tasks are done, so
// the sheets receive the clips in the book's order.
void WriteClip(const CCharacterBook& book, CArtFonts& fonts,
               const std::vector<CCharacterPixels>& backdrops, const CCharacterClip& clip,
               const std::string& folder, CSharedOutputFiles& movies, CCharacterSheetFrames& sheets)
{
    const int32_t frames = CharacterMotionFrames(clip.motion);
    std::vector<CCharacterLayer> layers;
    for (int32_t frame = 0; frame < frames; ++frame)
        layers.emplace_back(book, fonts, CharacterMotionPose(clip.motion, frame, clip.letter));
    const std::vector<uint8_t> blip = book.Blips().Make(clip.blip);
    // The sets' movies are packed side by side; each task touches only its own set's sheet.
    std::vector<std::future<void>> tasks;
    // The set number is captured by value because the loop moves on while the task runs.
    for (int32_t set = 0; set < CHARACTER_SETS; ++set)
        tasks.push_back(std::async(
            std::launch::async,
            [&, set]
            {
                CMovieWriter writer(CHARACTER_WIDTH, CHARACTER_HEIGHT,
                                    CHARACTER_FRAME_MICROSECONDS);
                const bool strip = IsCharacterSheetStrip(clip.file);
                if (strip)
                    sheets.strips[size_t(set)].push_back({CharacterClipFile(set, clip), {}});
                for (int32_t frame = 0; frame < frames; ++frame)
                {
                    // The picture is moved away only after the movie and the strip have used it.
                    // With 24 frames a strip gets frames 0, 2, ... 22, and the sheet gets frame 24
                    // * 2 / 5 = 9.
                    CCharacterPixels picture = layers[size_t(frame)].Over(backdrops[size_t(set)]);
                    writer.AddFrame(picture);
                    if (strip && frame % 2 == 0)
                        sheets.strips[size_t(set)].back().pictures.push_back(picture);
                    // The sheet shows each clip at its height.
                    if (frame == frames * 2 / 5)
                        sheets.clips[size_t(set)].push_back(
                            {CharacterClipFile(set, clip), std::move(picture)});
                }
                if (!blip.empty())
                    writer.SetSound(blip);
                // The tasks share one CSharedOutputFiles, so Write can be called from several
                // threads at once.
                movies.Write(folder + "/Movies/" + CharacterClipFile(set, clip), writer.Finish());
            }));
    // A task's exception comes out of get. The futures left over still wait for their tasks when
    // destroyed, and as tasks is declared after the layers and the blip, it goes before the data
    // those tasks read.
    for (std::future<void>& task : tasks)
        task.get();
}

// "OrvexFileNames.dat": each set's emotions with their clips, in the order the clips were made.
std::string ClipList(const CCharacterBook& book)
{
    std::string text = "# The opponent character's clips in \"Movies\", one set per background.\n";
    for (int32_t set = 0; set < CHARACTER_SETS; ++set)
    {
        // The separator stands between sets, so none comes before the first.
        if (set > 0)
            text += "NEXT_BACKGROUND\n";
        for (const CCharacterEmotion& emotion : book.Emotions())
        {
            text += emotion.tag + "\n";
            for (const CCharacterClip& clip : emotion.clips)
                text += CharacterClipFile(set, clip) + "\n";
        }
    }
    return text + "END_OF_FILE\n";
}
} // namespace

void BuildCharacterArt(const CCharacterArtJob& job)
{
    // Read before any folder is made, so a description that fails to load leaves the program
    // folder untouched.
    const CCharacterBook book(job.characterFile, job.artFolder);
    std::filesystem::create_directories(job.programFolder + "/Graphics");
    std::filesystem::create_directories(job.programFolder + "/Movies");
    std::vector<CCharacterPixels> backdrops;
    for (int32_t set = 0; set < CHARACTER_SETS; ++set)
        backdrops.push_back(DrawCharacterBackdrop(book.Set(set), set));
    CArtFonts fonts(job.fontFolder);
    CCharacterSheetFrames sheets;
    WriteIdleFiles(book, fonts, backdrops, job.programFolder, sheets);
    // Clips that come out alike (the same motion under two emotions) are one file, linked.
    CSharedOutputFiles movies;
    for (const CCharacterEmotion& emotion : book.Emotions())
        for (const CCharacterClip& clip : emotion.clips)
            WriteClip(book, fonts, backdrops, clip, job.programFolder, movies, sheets);
    // The list is written only after every clip has been, so a clip that throws leaves no new list
    // behind.
    const std::string list = ClipList(book);
    WriteOutputFile(job.programFolder + "/Data/OrvexFileNames.dat",
                    std::vector<uint8_t>(list.begin(), list.end()));
    WriteCharacterSheets(sheets, fonts, job.programFolder, job.sheetFolder);
}
