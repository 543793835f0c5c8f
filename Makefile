# Conveniences over ./run.sh, which does the work (and needs nothing but bash to start).
.PHONY: play test test-asan bench web serve test-web clean
play:
	./run.sh play $(ARGS)
test:
	./run.sh test
test-asan:
	./run.sh test-asan
bench:
	./run.sh bench $(ARGS)
web:
	./run.sh web
serve:
	./run.sh serve
test-web:
	./run.sh test-web
clean:
	rm -rf build
