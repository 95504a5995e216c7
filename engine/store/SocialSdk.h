#pragma once
// A stand-in for the social network SDK the game starts once: it only records that it was
// initialised (the real SDK's keys, callbacks and network are outside the game).
namespace engine {

class SocialSdk {
public:
    static SocialSdk& instance();

    bool isInitialized() const { return initialized_; }
    /// Initialises the SDK (no callbacks); counts every call. Log line "social SDK initialised".
    void initialize();
    /// How many times initialize() has been called since start-up (or the last reset).
    int initializeCount() const { return initializeCount_; }
    /// Back to the state of a fresh start.
    void resetForTests();

private:
    SocialSdk() = default;
    bool initialized_ = false;
    int initializeCount_ = 0;
};

}  // namespace engine
