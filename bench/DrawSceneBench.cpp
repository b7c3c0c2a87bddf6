// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing one frame, measured against two baselines of the same run:
//   BM_DrawScene/500          DrawScene: fills and clipped OR/AND blits
//   BM_DrawSceneBaseline/500  the same frame in the best plain single pass:
//                             each pixel filled once, fused OR/AND rows over
//                             restrict pointers, no clipping, no banding,
//                             built with the renderer's compiler options
//   BM_DrawScenePainter/500   the same frame with QPainter composition modes
// 500 molecules of radius 50 in a full-screen 1910 x 1060 scene, panel
// hidden; the ...Window variants draw 500 molecules of radius 12 in a
// 563 x 389 window, where the fixed cost of the fills weighs more.
//   BM_ScaleSprites/2, /50    rebuilding the scaled sprites at radius 2 and 50

#include "BenchFailure.h"
#include "BitmapResource.h"
#include "GasState.h"
#include "Population.h"
#include "RandomSource.h"
#include "SceneRenderer.h"
#include "Sprites.h"

#include <QPainter>

#include <benchmark/benchmark.h>
#include <cstdint>
#include <string>

namespace {

void SetUpScene(int count, int w, int h, int radius)
{
    ResetGasState();
    RandSeed(42);
    SceneW = w;
    SceneH = h;
    BoxLeft = BoxTop = WallThickness;
    BoxRight = w - WallThickness;
    PistonY = h - WallThickness;
    MolecRadius = radius;
    PCPiston = 80;
    MolecSpeed = 5;
    ApplyPiston();
    for (int i = 0; i < count; ++i)
        AddMolec();
    NbAzote = NbMolecs * 80 / 100;
    LoadSprites();
    ScaleSprites();
    SizeSceneBitmap(w, h);
    ControlBitmap = LoadBitmapResource(QStringLiteral("Control"));
    ControlShown = false;
}

// Every molecule's sprite corner and frame, as DrawScene computes them.
struct Placement {
    int X, Y, Phase;
    bool Nitrogen;
};

std::vector<Placement> Placements()
{
    std::vector<Placement> out;
    for (int i = 1; i <= NbMolecs; ++i)
        out.push_back({RoundHalfEven(double(Molecs[i].X.Load())) - MolecRadius, RoundHalfEven(double(Molecs[i].Y.Load())) - MolecRadius,
                       Molecs[i].Phase & 3, i <= NbAzote});
    return out;
}

void Finish(benchmark::State &state)
{
    state.SetItemsProcessed(state.iterations() * NbMolecs);
    ReleaseSceneBitmap();
    ReleaseSprites();
}

void DrawSceneCase(benchmark::State &state, int w, int h, int radius)
{
    SetUpScene(int(state.range(0)), w, h, radius);
    for (auto _ : state) {
        DrawScene(nullptr);
        benchmark::DoNotOptimize(SceneBitmap.constBits());
        benchmark::ClobberMemory();
    }
    Finish(state);
}

// The box's fills with every pixel written once: per row, the left wall,
// the middle (top wall, gas, piston or floor) and the right wall.
void FillOnce(QRgb *bits, int stride, int w, int h)
{
    constexpr QRgb Silver = 0xffc0c0c0, Grey = 0xff808080, Black = 0xff000000;
    for (int y = 0; y < h; ++y) {
        QRgb *row = bits + qsizetype(y) * stride;
        const QRgb middle = y < BoxTop ? Grey : y < PistonY ? Black : y < PistonY + WallThickness ? Grey : Silver;
        std::fill(row, row + BoxLeft, Grey);
        std::fill(row + BoxLeft, row + BoxRight, middle);
        std::fill(row + BoxRight, row + w, Grey);
    }
}

// A molecule's mask (OR) and frame (AND) in one pass over restrict rows.
void OrAndRow(QRgb *__restrict d, const QRgb *__restrict m, const QRgb *__restrict c, int n)
{
    for (int k = 0; k < n; ++k)
        d[k] = (d[k] | m[k]) & c[k];
}

// The best plain single pass over the whole scene, built with the
// renderer's own compiler options: fills once, fused OR/AND rows, no
// clipping (every molecule is inside the box), no banding.
void BaselineCase(benchmark::State &state, int w, int h, int radius)
{
    SetUpScene(int(state.range(0)), w, h, radius);
    const std::vector<Placement> placed = Placements();
    QRgb *bits = reinterpret_cast<QRgb *>(SceneBitmap.bits());
    const int stride = int(SceneBitmap.bytesPerLine() / 4);
    const int side = 2 * radius;
    const auto frame = [&] {
        FillOnce(bits, stride, w, h);
        for (const Placement &p : placed) {
            const auto *mask = reinterpret_cast<const QRgb *>(ScaledSprites[p.Phase][SpriteMask].constBits());
            const auto *colour = reinterpret_cast<const QRgb *>(
                ScaledSprites[p.Phase][p.Nitrogen ? SpriteNitrogen : SpriteOxygen].constBits());
            for (int y = 0; y < side; ++y)
                OrAndRow(bits + qsizetype(p.Y + y) * stride + p.X, mask + y * side, colour + y * side, side);
        }
        if (++BlinkCount > 14)
            BlinkCount = 0;
        if (BlinkCount > 7)
            for (int y = 0; y < 25; ++y)
                for (int x = 0; x < 25; ++x)
                    bits[(h - 26 + y) * stride + w - 26 + x] = ControlBitmap.pixelIndex(x, y) ? 0xffffffff : 0xff000000;
    };
    // It must draw the renderer's picture, icon shown or not, or the ratio
    // compares different work.
    for (const int blink : {0, 7}) {
        BlinkCount = blink;
        frame();
        const QImage mine = SceneBitmap.copy();
        BlinkCount = blink;
        DrawScene(nullptr);
        if (SceneBitmap != mine) {
            FailBenchmark(state, "the baseline draws another picture than DrawScene");
            return;
        }
    }
    for (auto _ : state) {
        frame();
        benchmark::DoNotOptimize(bits);
        benchmark::ClobberMemory();
    }
    Finish(state);
}

void PainterCase(benchmark::State &state, int w, int h, int radius)
{
    SetUpScene(int(state.range(0)), w, h, radius);
    const std::vector<Placement> placed = Placements();
    QImage icon = ControlBitmap.convertToFormat(QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&SceneBitmap);
        painter.fillRect(0, 0, w, h, QColor(192, 192, 192));
        painter.fillRect(0, 0, BoxLeft, h, QColor(128, 128, 128));
        painter.fillRect(BoxRight, 0, w - BoxRight, h, QColor(128, 128, 128));
        painter.fillRect(BoxLeft, 0, BoxRight - BoxLeft, BoxTop, QColor(128, 128, 128));
        painter.fillRect(BoxLeft, PistonY, BoxRight - BoxLeft, WallThickness, QColor(128, 128, 128));
        painter.fillRect(BoxLeft, BoxTop, BoxRight - BoxLeft, PistonY - BoxTop, Qt::black);
        for (const Placement &p : placed) {
            painter.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
            painter.drawImage(p.X, p.Y, ScaledSprites[p.Phase][SpriteMask]);
            painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
            painter.drawImage(p.X, p.Y, ScaledSprites[p.Phase][p.Nitrogen ? SpriteNitrogen : SpriteOxygen]);
        }
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        if (++BlinkCount > 14)
            BlinkCount = 0;
        if (BlinkCount > 7)
            painter.drawImage(w - 26, h - 26, icon);
        painter.end();
        benchmark::DoNotOptimize(SceneBitmap.constBits());
        benchmark::ClobberMemory();
    }
    Finish(state);
}

void BM_ScaleSprites(benchmark::State &state)
{
    SetUpScene(0, 563, 389, int(state.range(0)));
    for (auto _ : state) {
        ScaleSprites();
        benchmark::ClobberMemory();
    }
    Finish(state);
}

constexpr int WindowW = 563, WindowH = 389, WindowRadius = 12;
constexpr int FullW = 1910, FullH = 1060, FullRadius = 50;

void RegisterAll()
{
    struct Case {
        const char *Name;
        void (*Run)(benchmark::State &, int, int, int);
    };
    const Case cases[] = {{"BM_DrawScene", DrawSceneCase},
                          {"BM_DrawSceneBaseline", BaselineCase},
                          {"BM_DrawScenePainter", PainterCase}};
    for (const Case &c : cases) {
        auto run = c.Run;
        benchmark::RegisterBenchmark(c.Name, [run](benchmark::State &s) { run(s, FullW, FullH, FullRadius); })
            ->Arg(500)
            ->MeasureProcessCPUTime()  // QPainter may fill on worker threads: count them
            ->Unit(benchmark::kMicrosecond);
    }
    for (const Case &c : cases) {
        auto run = c.Run;
        const std::string name = std::string(c.Name).insert(12, "Window");
        benchmark::RegisterBenchmark(name.c_str(), [run](benchmark::State &s) { run(s, WindowW, WindowH, WindowRadius); })
            ->Arg(500)
            ->MeasureProcessCPUTime()  // QPainter may fill on worker threads: count them
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("BM_ScaleSprites", BM_ScaleSprites)->Arg(2)->Arg(50)->Unit(benchmark::kMicrosecond);
}

const bool Registered = (RegisterAll(), true);

} // namespace
