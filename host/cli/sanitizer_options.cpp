// Options of the sanitized build's runtime (built into verdigo-host only there), read before main.
//
// Its leak check scans the dynamic thread-local storage of each module that a thread used. Once FreeLibrary has
// unloaded the plug-in, as every session ends, this runtime (GCC 12's) may keep a stale record of the plug-in's
// block and crash scanning it at exit ("Tracer caught signal 11"), as the heap happens to lie: a run that passed
// would fail for a change anywhere. The plug-in's thread-local values hold no pointer to the heap, so leaving that
// storage out of the scan hides no leak.
extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}
