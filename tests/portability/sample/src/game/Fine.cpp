// Names that only look alike: a member called fork_ and a word in text.
struct Road { int fork_ = 0; };
const char* kText = "the road forks here";
int Forks(Road r) { return r.fork_; }
