#pragma once

namespace engine {

// The microphone, read only for its loudness. Nothing is recorded or kept: each block of samples
// updates one running level. Without an audio system or a capture device it stays closed.
class AudioCapture {
public:
    // A capture device exists (asks the audio system; false in headless runs).
    static bool DeviceAvailable();
    // Starts listening on the default capture device; false (logged) when none can be opened.
    static bool Open();
    static void Close();
    static bool IsOpen();
    // The level of the last block, 0 (silence) to 1 (full scale), as root mean square.
    static float Loudness();
    // Tests and headless runs: a level to report instead of a device's.
    static void SetSimulatedLoudness(float level);
};

}  // namespace engine
