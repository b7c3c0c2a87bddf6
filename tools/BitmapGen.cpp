// SPDX-License-Identifier: GPL-3.0-or-later
// Draws every picture of the program and writes it in its stored form:
//   fluxar_bitmapgen OUTDIR [--preview DIR]
// OUTDIR receives the files that resources/bitmaps holds (a test checks that
// they are the committed bytes); DIR, if given, enlarged PNG copies to look at.

#include "BrandPictures.h"
#include "Encoders.h"
#include "MoleculePictures.h"
#include "PanelPictures.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

bool Write(const fs::path &path, const Bytes &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "fluxar_bitmapgen: cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

struct Output {
    fs::path Dir, PreviewDir;
    bool Ok = true;

    void Picture(const std::string &name, const IndexedImage &img, int zoom = 8)
    {
        Ok = Write(Dir / (name + ".dib"), EncodeDib(img)) && Ok;
        Preview(name, ToRgba8(img), zoom);
    }
    void Preview(const std::string &name, const Rgba8Image &img, int zoom)
    {
        if (!PreviewDir.empty())
            Ok = Write(PreviewDir / (name + ".png"), EncodePng(Enlarge(img, zoom))) && Ok;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    Output out;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--preview" && i + 1 < argc)
            out.PreviewDir = argv[++i];
        else if (out.Dir.empty() && !arg.starts_with("-"))
            out.Dir = arg;
        else {
            out.Dir.clear();  // anything else: show the usage
            break;
        }
    }
    if (out.Dir.empty()) {
        std::fprintf(stderr, "usage: fluxar_bitmapgen OUTDIR [--preview DIR]\n");
        return 2;
    }
    std::error_code error;
    fs::create_directories(out.Dir, error);
    if (!out.PreviewDir.empty())
        fs::create_directories(out.PreviewDir, error);

    for (int frame = 1; frame <= 4; ++frame) {
        const std::string n = std::to_string(frame);
        out.Picture("Oxy" + n, MoleculeFrame(Species::Oxygen, frame), 4);
        out.Picture("Azote" + n, MoleculeFrame(Species::Nitrogen, frame), 4);
        out.Picture("Oxy" + n + "M", MoleculeMask(frame), 4);
    }
    out.Picture("PuceR", Bullet(BulletColor::Red));
    out.Picture("PuceG", Bullet(BulletColor::Grey));
    out.Picture("PuceB", Bullet(BulletColor::Blue));
    out.Picture("Motif", WatermarkTile(), 3);
    out.Picture("Logo", Logo(), 4);
    out.Picture("Control", ControlIcon());
    out.Picture("BoostBout", BoostButton());
    out.Picture("CounterBout", CounterButton());
    out.Picture("FScreenBout", FullScreenButton());
    out.Picture("AideBout", HelpButton());
    out.Picture("CloseBout", HideButton());
    out.Picture("CloseWinBout", CloseButton());
    out.Picture("SpinUp", SpinUpGlyph());
    out.Picture("SpinDown", SpinDownGlyph());

    const IndexedImage hand = PointingHand();
    out.Ok = Write(out.Dir / "C_Main.cur", EncodeCursor(hand, 0, 0)) && out.Ok;
    IndexedImage handView = hand;
    handView.Palette = {{0, 128, 128}, {0, 0, 0}, {255, 255, 255}};  // teal shows the transparent part
    out.Preview("C_Main", ToRgba8(handView), 8);

    std::vector<Rgba8Image> icons;
    for (int size : {16, 24, 32, 48, 64, 128}) {
        icons.push_back(ProgramIcon(size));
        out.Preview("MAINICON-" + std::to_string(size), icons.back(), size < 64 ? 8 : 2);
    }
    out.Ok = Write(out.Dir / "MAINICON.ico", EncodeIcon(icons)) && out.Ok;
    // The desktop's icon, one picture per size of the hicolor theme that
    // menus, docks and software centres ask for: drawn at each size, not
    // scaled, so the small ones stay sharp.
    for (int size : {32, 48, 64, 128, 256})
        out.Ok = Write(out.Dir / ("MAINICON-" + std::to_string(size) + ".png"), EncodePng(ProgramIcon(size))) && out.Ok;
    return out.Ok ? 0 : 1;
}
