// What SDL's audio needs of emscripten's JavaScript helpers, which a plain link leaves out.
mergeInto(LibraryManager.library, {
  crema_web_audio_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  crema_web_audio_helpers: function () {},
});
