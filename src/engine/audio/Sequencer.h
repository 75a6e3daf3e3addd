#pragma once
// A small step sequencer for the game's tunes: a few tracks of notes, each
// played by one synthesised instrument, rendered once into a loop. Notes
// that ring past the loop's end wrap round to its start, so the loop plays
// on without a seam.
#include <vector>

#include "engine/audio/Sound.h"
#include "engine/audio/Synth.h"

namespace engine {

struct Note {
    float beat = 0.f;    // start, in beats from the loop's start
    float beats = 1.f;   // length (an instrument with a fixed length ignores it)
    int pitch = 0;       // semitones from A4
    float velocity = 1.f;
};

struct Track {
    synth::Tone instrument;     // its frequency is replaced by each note's pitch
    bool fixedLength = false;   // drums: the instrument's own length and pitch, whatever the note says
    float lowPassHz = 0.f;      // > 0: the track is filtered before it joins the others
    float highPassHz = 0.f;
    std::vector<Note> notes;
};

struct Song {
    float bpm = 120.f;
    float beats = 16.f;   // the loop's length
    std::vector<Track> tracks;
    float peak = 0.7f;   // the rendered loop is fitted to this level
};

Sound RenderSong(const Song& song);

}   // namespace engine
