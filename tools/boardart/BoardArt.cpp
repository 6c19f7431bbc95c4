/*
 * Runs the whole build in one pass, from loading the descriptions to the last sheet. The writers
 * share one CArtOutput, which collects the sheets to draw. WriteArtSheets therefore comes last,
 * when that list is complete and the picture files are written.
 */
#include "tools/boardart/BoardArt.h"

#include "tools/boardart/ArtBook.h"
#include "tools/boardart/ArtFonts.h"
#include "tools/boardart/ArtOutput.h"
#include "tools/boardart/BackgroundPictures.h"
#include "tools/boardart/BoardPictures.h"
#include "tools/boardart/EffectPictures.h"
#include "tools/boardart/PointerPictures.h"
#include "tools/boardart/TilePictures.h"

#include <filesystem>

void BuildBoardArt(const CBoardArtJob& job)
{
    const CArtBook book(job.artFolder);
    CArtOutput output{job.programFolder, job.sheetFolder, {}, {}};
    // An existing folder is accepted here, so a build can run again into the same place.
    std::filesystem::create_directories(job.programFolder + "/Graphics");
    std::filesystem::create_directories(job.programFolder + "/Menu");
    {
        // The fonts go before the sheets, which reset Cairo's caches.
        CArtFonts fonts(job.fontFolder);
        WriteBoardFiles(book, fonts, output);
        WriteTileFiles(book, fonts, output);
        WritePointerFile(book, output);
        WriteBackgroundFiles(book, fonts, output);
        WriteEffectFiles(book, job.effectsFile, output);
    }
    WriteArtSheets(output);
}
