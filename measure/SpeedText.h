// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The speeds' histogram in words, and its bins for a spreadsheet.

#include "SpeedBins.h"

#include <QByteArray>
#include <QString>

// "N₂", "O₂".
QString SpeciesName(int species);
// The name of a species' curve at t (K), from the longest (length 2) to the
// shortest (0): "Maxwell–Boltzmann N₂ à 301 K", "Maxwell–Boltzmann N₂",
// "théorie N₂".
constexpr int CurveNameLengths = 3;
QString CurveName(int species, double t, int length = CurveNameLengths - 1);
// The temperature and the mean speeds against theory: "Température 301 K  ·
// v moyenne : N₂ 69 px/s, O₂ 64 px/s, rapport 0,93 ; théorie √(28/32) =
// 0,935". "—" for what is not known.
QString SpeedSummary(const SpeedBins &bins);
// When the histogram says little: too few molecules or speeds of a species,
// a gas without collisions that keeps its first speeds. One sentence a line;
// "" when none applies.
QString SpeedWarnings(const SpeedBins &bins);
// What the histogram holds (how many snapshots over how long, of how many
// molecules), then its warnings.
QString SpeedState(const SpeedBins &bins);
// The gas and the snapshots, one line, under the image: "50 molécules (40 N₂,
// 10 O₂), rayon 12 px, vitesse 5 px/c, chocs entre molécules ; moyenne de 20
// relevés sur 5 s" (a snapshot stands for the
// Gap ticks up to it).
QString SpeedConditions(const SpeedBins &bins);
// One line per bin as the table's CSV is written (semicolons, decimal
// commas, "\r\n", UTF-8 with a byte-order mark): start and end of the bin
// (px/s), the mean count of nitrogen and of oxygen molecules in it over the
// snapshots, and the counts Maxwell-Boltzmann expects, to 2 decimals. A last
// line for the speeds beyond the top, its end empty, so that each count
// column adds up to the molecules of its species.
QByteArray SpeedCsv(const SpeedBins &bins);
